#include "FileOrigin.h"

#include "FileErrors.h"

namespace vyx {

void FileOrigin::Remember(const std::filesystem::path& path, const FileIdentity& identity) {
  fullPath_ = AbsolutePath(path);
  identity_ = identity;
}

std::optional<FileIdentity> FileOrigin::ExpectedFor(const std::filesystem::path& path) const {
  if (!identity_ || AbsolutePath(path) != fullPath_) {
    return std::nullopt;
  }
  return identity_;
}

}  // namespace vyx
