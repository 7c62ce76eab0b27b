// KT5_VYX_Batch: the editor's Load, Locate, Apply and Save on many files from the command line.

#include <cstdio>
#include <string>
#include <vector>

#include "BatchOutput.h"
#include "BatchRun.h"
#include "FloatingPoint.h"

int main(int argc, char** argv) {
  vyx::SetFloatingPointEnvironment();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  vyx::StreamOutput out(stdout);
  vyx::StreamOutput errors(stderr);
  return vyx::RunBatch(arguments, out, errors);
}
