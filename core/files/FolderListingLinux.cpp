#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "Exception.h"
#include "FileErrors.h"
#include "FolderListing.h"

namespace vyx {
namespace {

[[noreturn]] void ThrowFolderError(const std::filesystem::path& folder, int error) {
  throw EFOpenError("Cannot open folder \"" + FullPathName(folder) + "\". " +
                    SystemErrorText(error));
}

EntryKind KindOf(const std::filesystem::path& path, unsigned char type) {
  if (type == DT_REG) {
    return EntryKind::File;
  }
  if (type == DT_DIR) {
    return EntryKind::Folder;
  }
  struct stat status;
  if (type == DT_UNKNOWN) {
    // Some file systems do not tell the type with the name.
    if (::lstat(path.c_str(), &status) != 0) {
      return EntryKind::Other;
    }
    if (S_ISREG(status.st_mode)) {
      return EntryKind::File;
    }
    if (S_ISDIR(status.st_mode)) {
      return EntryKind::Folder;
    }
    if (!S_ISLNK(status.st_mode)) {
      return EntryKind::Other;
    }
  } else if (type != DT_LNK) {
    return EntryKind::Other;
  }
  // A link counts as what it points to, unless that is a folder.
  if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    return EntryKind::File;
  }
  return EntryKind::Other;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    ThrowFolderError(folder, errno);
  }
  struct Closer {
    DIR* listing;
    ~Closer() { ::closedir(listing); }
  } closer{listing};
  std::vector<FolderEntry> entries;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      if (errno != 0) {
        ThrowFolderError(folder, errno);
      }
      return entries;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    std::filesystem::path path = folder / name;
    entries.push_back({std::filesystem::path(name), KindOf(path, entry->d_type)});
  }
}

bool FileNamesIgnoreCase() {
  return false;
}

std::string FoldedNameCase(std::string_view name) {
  return std::string(name);
}

bool ExpandsWildcardArguments() {
  return false;
}

}  // namespace vyx
