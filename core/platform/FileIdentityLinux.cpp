#include <sys/stat.h>

#include "FileIdentity.h"
#include "FileSystemLinux.h"

namespace vyx {

namespace linux_files {

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.volume = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::uint64_t>(status.st_size);
  identity.modified =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  return identity;
}

}  // namespace linux_files

std::optional<FileIdentity> CurrentIdentity(const std::filesystem::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return linux_files::IdentityOf(status);
}

}  // namespace vyx
