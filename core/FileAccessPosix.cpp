// File access on POSIX systems. Unlike Windows, POSIX has no share modes: a plain open is all a
// program can ask for, and other programs may write a file while it is being read.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "Exception.h"
#include "FileAccess.h"

namespace vyx {
namespace {

constexpr int kMaxLinkHops = 40;

void CloseQuietly(int& descriptor) {
  if (descriptor >= 0) {
    ::close(descriptor);
    descriptor = -1;
  }
}

// The file that a save must replace: a symbolic link (or a chain of them) is followed, so that
// the link itself stays and keeps pointing to the new content.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return current;
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) {
      return current;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current;  // a loop of links: opening it will report the loop
}

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  unsigned long long mixed = static_cast<unsigned long long>(ticks) * 0x9E3779B97F4A7C15ULL ^
                             (static_cast<unsigned long long>(::getpid()) << 20) ^ counter++;
  std::string suffix;
  for (int i = 0; i < 8; ++i) {
    suffix += "abcdefghijklmnopqrstuvwxyz0123456789"[mixed % 36];
    mixed /= 36;
  }
  return suffix;
}

}  // namespace

struct InputFile::Handle {
  ~Handle() { CloseQuietly(descriptor); }
  int descriptor = -1;
};

InputFile::InputFile(const std::filesystem::path& path) : handle_(std::make_unique<Handle>()) {
  handle_->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
}

InputFile::~InputFile() = default;

FileBytes InputFile::ReadAll() {
  const int descriptor = handle_->descriptor;
  struct stat status;
  if (::fstat(descriptor, &status) != 0) {
    throw EReadError();
  }
  auto readSome = [descriptor](char* into, std::size_t room) -> std::size_t {
    for (;;) {
      const ssize_t got = ::read(descriptor, into, room);
      if (got >= 0) {
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) {
        throw EReadError();
      }
    }
  };
  const auto expected = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0);
  FileBytes bytes(expected, '\0');
  std::size_t filled = 0;
  while (filled < expected) {
    const std::size_t got = readSome(bytes.data() + filled, expected - filled);
    if (got == 0) {
      break;
    }
    filled += got;
  }
  bytes.resize(filled);
  if (filled == expected) {
    // The size was only a hint: the file may have grown, or be one that reports no size.
    char more[65536];
    while (const std::size_t got = readSome(more, sizeof more)) {
      bytes.append(more, got);
    }
  }
  return bytes;
}

struct ReplacementFile::Handle {
  ~Handle() {
    CloseQuietly(descriptor);
    if (!committed && !temporary.empty()) {
      ::unlink(temporary.c_str());
    }
  }
  std::filesystem::path shownPath;  // what the user asked for, for messages
  std::filesystem::path target;     // the file that gets replaced
  std::filesystem::path temporary;
  int descriptor = -1;
  bool replacesExisting = false;
  struct stat existing {};
  bool committed = false;
};

ReplacementFile::ReplacementFile(const std::filesystem::path& path)
    : handle_(std::make_unique<Handle>()) {
  Handle& file = *handle_;
  file.shownPath = path;
  file.target = FollowLinks(path);

  if (::stat(file.target.c_str(), &file.existing) == 0) {
    if (S_ISDIR(file.existing.st_mode)) {
      ThrowCreateError(path, EISDIR);
    }
    // Devices and pipes are not files whose content can be put in place.
    if (!S_ISREG(file.existing.st_mode)) {
      ThrowCreateError(path, EINVAL);
    }
    // Writing beside the file and renaming would pass over its own rights: ask them first.
    const int probe = ::open(file.target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) {
      ThrowCreateError(path, errno);
    }
    ::close(probe);
    // A file marked read-only stays unwritten also for a user whom the system would let write.
    if ((file.existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      ThrowCreateError(path, EACCES);
    }
    file.replacesExisting = true;
  } else if (errno != ENOENT) {
    ThrowCreateError(path, errno);
  }

  std::filesystem::path folder = file.target.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  const std::string stem = "." + file.target.filename().string() + ".saving-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = folder / (stem + UniqueSuffix());
    // 0666 lets the umask decide a new file's rights, as for any newly created file.
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      file.descriptor = descriptor;
      file.temporary = std::move(candidate);
      return;
    }
    if (errno != EEXIST) {
      ThrowCreateError(path, errno);
    }
  }
  ThrowCreateError(path, EEXIST);
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_->descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      throw EWriteError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ReplacementFile::Commit() {
  Handle& file = *handle_;
  if (::fsync(file.descriptor) != 0) {
    throw EWriteError();
  }
  if (file.replacesExisting) {
    // Ownership can only be kept where the system allows it; the rights always can.
    [[maybe_unused]] const int owned =
        ::fchown(file.descriptor, file.existing.st_uid, file.existing.st_gid);
    ::fchmod(file.descriptor, file.existing.st_mode & 07777);
  }
  const int descriptor = file.descriptor;
  file.descriptor = -1;
  if (::close(descriptor) != 0) {
    throw EWriteError();
  }
  if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    ThrowCreateError(file.shownPath, errno);
  }
  file.committed = true;
  // Make the rename itself durable; the content already is, so a failure here loses nothing.
  std::filesystem::path folder = file.target.parent_path();
  const int folderDescriptor =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor >= 0) {
    ::fsync(folderDescriptor);
    ::close(folderDescriptor);
  }
}

std::string FullPathName(const std::filesystem::path& path) {
  if (path.empty()) {
    return {};
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) {
    absolute = path;
  }
  return absolute.lexically_normal().string();
}

std::string SystemErrorText(int errorCode) {
  return TrimErrorText(std::generic_category().message(errorCode));
}

}  // namespace vyx
