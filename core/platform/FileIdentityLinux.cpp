#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "ContentHash.h"
#include "FileIdentity.h"
#include "FileSystemLinux.h"

namespace vyx {

namespace linux_files {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t Nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.volume = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::uint64_t>(status.st_size);
  identity.modified = Nanoseconds(status.st_mtim);
  identity.changed = Nanoseconds(status.st_ctim);
  return identity;
}

std::optional<std::uint64_t> ContentHashOf(int descriptor) {
  std::vector<char> buffer(std::size_t{1} << 20);
  ContentHash hash;
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(descriptor, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return std::nullopt;
    }
    if (got == 0) {
      return hash.Value();
    }
    hash.Add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    offset += got;
  }
}

}  // namespace linux_files

bool HasWholeSecondTimes(const FileIdentity& identity) {
  return identity.modified % linux_files::kNanosecondsPerSecond == 0 &&
         identity.changed % linux_files::kNanosecondsPerSecond == 0;
}

std::optional<FileIdentity> CurrentIdentity(const std::filesystem::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return linux_files::IdentityOf(status);
}

std::optional<std::uint64_t> CurrentContentHash(const std::filesystem::path& path) {
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> hash = linux_files::ContentHashOf(descriptor);
  linux_files::CloseQuietly(descriptor);
  return hash;
}

}  // namespace vyx
