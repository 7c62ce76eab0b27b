#include "FileIdentity.h"
#include "FileSystemWindows.h"

namespace vyx {

using namespace windows_files;

std::optional<FileIdentity> CurrentIdentity(const std::filesystem::path& path) {
  // Asking needs no access to the content, so it works also while others hold the file.
  OwnedHandle file(::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file || !InformationOf(file.Get(), info)) {
    return std::nullopt;
  }
  return IdentityOf(info);
}

}  // namespace vyx
