#include "FileIdentity.h"

#include "FileErrors.h"

namespace vyx {

bool FileIdentity::operator==(const FileIdentity& other) const {
  return volume == other.volume && file == other.file && size == other.size &&
         modified == other.modified && changed == other.changed &&
         (!contentHash || !other.contentHash || *contentHash == *other.contentHash);
}

EFileChanged::EFileChanged(const std::filesystem::path& path)
    : EStreamError(ChangedByAnotherProgramText(path)) {}

std::string ChangedByAnotherProgramText(const std::filesystem::path& path) {
  return FullPathName(path) + " was changed by another program since it was loaded.";
}

void CheckUnchanged(const std::filesystem::path& path,
                    const std::optional<FileIdentity>& expected) {
  if (!expected) {
    return;
  }
  if (CurrentIdentity(path) != expected) {
    throw EFileChanged(path);
  }
  if (expected->contentHash && CurrentContentHash(path) != expected->contentHash) {
    throw EFileChanged(path);
  }
}

}  // namespace vyx
