#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vyx::testing {

struct ProgramRun {
  int exitStatus = -1;  // -1 when the program did not end normally
  std::string out;
  std::string errors;
};

// Runs the program with the arguments (without the program name) to its end, with no input and
// its two output streams caught in files of the given folder.
ProgramRun RunProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& outputFolder);

#ifndef _WIN32
// Starts the program with the arguments, its input and output streams on /dev/null, and
// returns at once with its process id, for a test to signal it and wait for it.
int StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);
#endif

}  // namespace vyx::testing
