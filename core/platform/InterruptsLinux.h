#pragma once

// What SIGINT, SIGTERM and SIGHUP do to saves in progress on Linux. These signals may reach any
// thread of the program, whichever blocks them: so they are not blocked but handled, on one path
// that removes the named temporary files of saves in progress before it ends the program, and
// that waits while a file's only whole content lies in a backup beside it.

#include <filesystem>

namespace vyx::linux_files {

// The name of a temporary file that exists right now, for the interrupt to remove: a file of no
// use to anyone once its save is gone.
class TemporaryName {
 public:
  TemporaryName() = default;
  ~TemporaryName() { Forget(); }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

  void Remember(const std::filesystem::path& path);
  // Removes the file and its name.
  void Remove();
  // Stops looking after the name; a file of that name stays.
  void Forget();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int slot_ = -1;
};

// While one of these exists, on any thread, SIGINT, SIGTERM and SIGHUP wait: the first to
// arrive ends the program as it would have only once the last of them is gone. For a rewrite in
// place, from the moment its backup is named until the file is whole again and the backup gone.
// Where the program left such a signal at its default action, the first of these has this
// program's handler take it over for the rest of the run; an ignored signal stays ignored, and a
// handler of the program's own stays its own.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

// Has SIGINT, SIGTERM and SIGHUP remove the named temporary files of saves in progress before the
// program ends as these signals end it, and wait while an InterruptsHeld exists. Signals that the
// program ignores or handles itself are left so.
void HandleInterrupts();

}  // namespace vyx::linux_files
