#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>

#include "RunProgram.h"
#include "ScratchFolder.h"

extern char** environ;

namespace vyx::testing {
namespace {

// Starts the program with its output streams going to the files.
pid_t Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const char* outFile, const char* errorFile) {
  std::vector<std::string> texts{program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + program.string());
  }
  return child;
}

}  // namespace

int StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  return Start(program, arguments, "/dev/null", "/dev/null");
}

ProgramRun RunProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& outputFolder) {
  const std::filesystem::path outFile = outputFolder / "program.out";
  const std::filesystem::path errorFile = outputFolder / "program.err";
  const pid_t child = Start(program, arguments, outFile.c_str(), errorFile.c_str());
  int waitStatus = 0;
  while (::waitpid(child, &waitStatus, 0) < 0) {
    if (errno != EINTR) {
      throw std::runtime_error("cannot wait for " + program.string());
    }
  }
  ProgramRun run;
  if (WIFEXITED(waitStatus)) {
    run.exitStatus = WEXITSTATUS(waitStatus);
  }
  run.out = ReadBytes(outFile);
  run.errors = ReadBytes(errorFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errorFile);
  return run;
}

}  // namespace vyx::testing
