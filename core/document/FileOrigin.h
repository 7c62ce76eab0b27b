#pragma once

#include <filesystem>
#include <optional>

#include "FileIdentity.h"

namespace vyx {

// The file a document was last loaded from or saved to, as it was then, so that a save over
// that same file can tell whether another program changed it in between.
class FileOrigin {
 public:
  void Remember(const std::filesystem::path& path, const FileIdentity& identity);

  // The remembered identity when path names the remembered file (by its full path); else none,
  // since a save to another file overwrites nothing that was loaded.
  std::optional<FileIdentity> ExpectedFor(const std::filesystem::path& path) const;

 private:
  std::filesystem::path fullPath_;
  std::optional<FileIdentity> identity_;
};

}  // namespace vyx
