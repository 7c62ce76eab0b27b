// Where the running executable lies, on Windows. GetModuleFileNameW cuts the name to the buffer
// it is given and says so only by filling the buffer to the brim; a program installed deeper than
// 260 characters would then look for its settings in a folder that does not exist, so the buffer
// grows until the whole name fits.

#include <windows.h>

#include <algorithm>

#include "AppDir.h"

namespace vyx {

SystemFileName ModuleFileName() {
  // A Windows path has at most 32767 characters.
  constexpr DWORD kLongestPath = 32768;
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    const auto size = static_cast<DWORD>(buffer.size());
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) {
      return {};
    }
    if (length < size) {
      buffer.resize(length);
      break;
    }
    if (size >= kLongestPath) {
      return {};
    }
    buffer.resize(std::min<DWORD>(size * 2, kLongestPath));
  }
  return WithoutLongPathPrefix(std::u16string(buffer.begin(), buffer.end()));
}

}  // namespace vyx
