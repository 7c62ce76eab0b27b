#pragma once

#include <span>
#include <string>

#include "BatchOutput.h"

namespace vyx {

inline constexpr int kExitAllProcessed = 0;
inline constexpr int kExitFileFailed = 1;
inline constexpr int kExitUsageError = 2;

// The batch program after start-up: reads the arguments that follow the program name (and the
// settings file when asked), runs the job on each file in turn and reports on out, failures on
// errors. Returns the exit status: kExitAllProcessed, kExitFileFailed when any file failed, or
// kExitUsageError when the command line cannot be run (then no file is touched).
int RunBatch(std::span<const std::string> arguments, BatchOutput& out, BatchOutput& errors);

}  // namespace vyx
