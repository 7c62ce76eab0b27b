/*
 * Passes the arguments on as raw bytes and wraps the C library's two standard streams.
 */
#include <cstdio>

#include "BatchConsole.h"

namespace vyx {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // With argc 0 the range is empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::unique_ptr<BatchOutput> StandardOutput() {
  return std::make_unique<StreamOutput>(stdout);
}

std::unique_ptr<BatchOutput> StandardError() {
  return std::make_unique<StreamOutput>(stderr);
}

}  // namespace vyx
