// KT5_VYX_Batch: the editor's Load, Locate, Apply and Save on many files from the command line.

#include <memory>
#include <string>
#include <vector>

#include "BatchConsole.h"
#include "BatchRun.h"
#include "FloatingPoint.h"
#include "ReplacementFile.h"

int main(int argc, char** argv) {
  vyx::SetFloatingPointEnvironment();
  vyx::RemoveUnfinishedSavesOnInterrupt();
  const std::vector<std::string> arguments = vyx::CommandLineArguments(argc, argv);
  const std::unique_ptr<vyx::BatchOutput> out = vyx::StandardOutput();
  const std::unique_ptr<vyx::BatchOutput> errors = vyx::StandardError();
  return vyx::RunBatch(arguments, *out, *errors);
}
