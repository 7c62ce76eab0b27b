#include "FileIdentity.h"
#include "FileSystemWindows.h"

namespace vyx {

using namespace windows_files;

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Asking needs no access to the content, so it works also while others hold the file.
OwnedHandle OpenToAsk(const std::filesystem::path& path, DWORD access) {
  return OwnedHandle(::CreateFileW(SystemPath(path).c_str(), access,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

bool HasWholeSecondTimes(const FileIdentity& identity) {
  return identity.modified % kTicksPerSecond == 0 && identity.changed % kTicksPerSecond == 0;
}

std::optional<FileIdentity> CurrentIdentity(const std::filesystem::path& path) {
  const OwnedHandle file = OpenToAsk(path, FILE_READ_ATTRIBUTES);
  FileInformation info;
  if (!file || !InformationOf(file.Get(), info)) {
    return std::nullopt;
  }
  return IdentityOf(info);
}

std::optional<std::uint64_t> CurrentContentHash(const std::filesystem::path& path) {
  const OwnedHandle file = OpenToAsk(path, GENERIC_READ);
  if (!file) {
    return std::nullopt;
  }
  return ContentHashOf(file.Get());
}

}  // namespace vyx
