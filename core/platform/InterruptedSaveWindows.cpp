// Finding, restoring and keeping the backup of an interrupted save on Windows.

#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemWindows.h"
#include "InterruptedSave.h"

namespace vyx {
namespace {

using namespace windows_files;

constexpr int kKeptNames = 1000;

std::wstring Beside(const std::wstring& systemPath, const std::filesystem::path& name) {
  return FolderOf(systemPath) + L"\\" + name.native();
}

std::filesystem::path NameOf(const std::wstring& systemPath) {
  return std::filesystem::path(systemPath).filename();
}

}  // namespace

std::optional<std::filesystem::path> FindInterruptedSave(const std::filesystem::path& file) {
  const std::wstring target = SystemPath(file);
  std::wstring backup = Beside(target, BackupFileName(NameOf(target)));
  const DWORD attributes = ::GetFileAttributesW(backup.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return std::filesystem::path(std::move(backup));
}

void RestoreInterruptedSave(const std::filesystem::path& file) {
  const std::optional<std::filesystem::path> backup = FindInterruptedSave(file);
  if (!backup) {
    return;
  }
  {
    OwnedHandle from(::CreateFileW(backup->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!from) {
      ThrowOpenError(*backup, static_cast<int>(::GetLastError()));
    }
    // Without sharing, as every save: nobody else can open the file while it is a mix.
    OwnedHandle to(::CreateFileW(SystemPath(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!to) {
      ThrowCreateError(file, static_cast<int>(::GetLastError()));
    }
    CopyContent(from.Get(), to.Get());
    if (!to.Close()) {
      throw EWriteError();
    }
  }
  ::DeleteFileW(backup->c_str());
}

std::filesystem::path KeepInterruptedSave(const std::filesystem::path& file) {
  const std::optional<std::filesystem::path> backup = FindInterruptedSave(file);
  if (!backup) {
    return {};
  }
  const std::wstring target = SystemPath(file);
  for (int number = 1; number <= kKeptNames; ++number) {
    std::wstring kept = Beside(target, KeptBackupFileName(NameOf(target), number));
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken is left alone.
    if (::MoveFileExW(backup->c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH)) {
      return std::filesystem::path(std::move(kept));
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      ThrowCreateError(std::filesystem::path(kept), static_cast<int>(error));
    }
  }
  ThrowCreateError(file, ERROR_FILE_EXISTS);
}

}  // namespace vyx
