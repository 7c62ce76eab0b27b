#include "FileIdentity.h"

#include "FileErrors.h"

namespace vyx {

EFileChanged::EFileChanged(const std::filesystem::path& path)
    : EStreamError(ChangedByAnotherProgramText(path)) {}

std::string ChangedByAnotherProgramText(const std::filesystem::path& path) {
  return FullPathName(path) + " was changed by another program since it was loaded.";
}

void CheckUnchanged(const std::filesystem::path& path,
                    const std::optional<FileIdentity>& expected) {
  if (expected && CurrentIdentity(path) != expected) {
    throw EFileChanged(path);
  }
}

}  // namespace vyx
