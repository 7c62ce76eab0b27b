// The user's settings folder and the right to write a folder, on Windows.

#include <windows.h>
// After windows.h, whose types it uses.
#include <shlobj.h>

#include <string>

#include "SettingsFolders.h"

namespace vyx {

std::filesystem::path UserSettingsFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path found;
  if (SUCCEEDED(
          ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
    found = folder;
  }
  ::CoTaskMemFree(folder);
  return found;
}

// Rights on Windows come from access lists, shares and the medium, which no single call weighs
// up; creating a file is the one sure test. It is gone again when its handle closes.
bool IsWritableFolder(const std::filesystem::path& folder) {
  std::wstring probe =
      (folder / ("KT5_VYX_Editor.ini." + std::to_string(::GetCurrentProcessId()) + ".probe"))
          .native();
  if (probe.size() >= MAX_PATH && !probe.starts_with(L"\\\\")) {
    probe = L"\\\\?\\" + probe;
  }
  const HANDLE file = ::CreateFileW(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  ::CloseHandle(file);
  return true;
}

}  // namespace vyx
