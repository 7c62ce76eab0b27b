#include <windows.h>

#include <string>

#include "DecimalText.h"
#include "FileErrors.h"
#include "FileSystemWindows.h"
#include "Utf8.h"

namespace vyx {

using windows_files::FullPath;

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
  if (path.empty()) {
    return {};
  }
  const std::wstring full = FullPath(path.native());
  return full.empty() ? path : std::filesystem::path(full);
}

std::string SystemErrorText(int errorCode) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(errorCode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8;
  if (length != 0 && text != nullptr) {
    AppendUtf8(std::u16string(text, text + length), utf8);
  }
  ::LocalFree(text);
  if (utf8.empty()) {
    utf8 = "System error " + DecimalText(errorCode);
  }
  return TrimErrorText(std::move(utf8));
}

}  // namespace vyx
