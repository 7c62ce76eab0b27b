// Reading a file on Linux. Unlike Windows, Linux has no share modes: a plain open is all a
// program can ask for, and other programs may write a file while it is being read.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemLinux.h"
#include "InputFile.h"

namespace vyx {

using linux_files::CloseQuietly;
using linux_files::IdentityOf;

[[noreturn]] void ThrowNotAFileOpenError(const std::filesystem::path& path) {
  ThrowOpenError(path, EINVAL);
}

struct InputFile::Handle {
  ~Handle() { CloseQuietly(descriptor); }
  int descriptor = -1;
};

InputFile::InputFile(const std::filesystem::path& path)
    : handle_(std::make_unique<Handle>()), path_(path) {
  // Without O_NONBLOCK a FIFO would wait here for a writer; a regular file ignores it.
  handle_->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (handle_->descriptor < 0) {
    ThrowOpenError(path, errno);
  }
  struct stat status;
  if (::fstat(handle_->descriptor, &status) != 0) {
    ThrowOpenError(path, errno);
  }
  // Opening a folder for reading succeeds here, unlike on Windows; it is no file to load.
  if (S_ISDIR(status.st_mode)) {
    ThrowOpenError(path, EISDIR);
  }
  // A pipe or device has no end to read up to: /dev/zero would fill the memory.
  if (!S_ISREG(status.st_mode)) {
    ThrowNotAFileOpenError(path);
  }
  identity_ = IdentityOf(status);
  StartHashing();
}

InputFile::~InputFile() = default;

FileBytes InputFile::ReadAll() {
  const int descriptor = handle_->descriptor;
  struct stat status;
  if (::fstat(descriptor, &status) != 0) {
    throw EReadError();
  }
  return ReadWhole(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0),
                   [this](char* into, std::size_t room) { return ReadSome(into, room); });
}

void InputFile::CheckUnchangedSinceOpened() const {
  struct stat status;
  if (::fstat(handle_->descriptor, &status) != 0 || IdentityOf(status) != identity_) {
    throw EChangedWhileReading(path_);
  }
}

void InputFile::Rewind() {
  if (::lseek(handle_->descriptor, 0, SEEK_SET) != 0) {
    throw EReadError();
  }
  StartHashing();
}

std::size_t InputFile::ReadSome(char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(handle_->descriptor, into, room);
    if (got >= 0) {
      return Hashed(into, static_cast<std::size_t>(got));
    }
    if (errno != EINTR) {
      throw EReadError();
    }
  }
}

}  // namespace vyx
