#include <windows.h>

#include <cstdlib>

#include "FontEngine.h"

namespace vyx {

bool RunsUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void ChooseFontEngine() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if ((chosen == nullptr || *chosen == '\0') && RunsUnderWine()) {
    _putenv_s("QT_QPA_PLATFORM", "windows:fontengine=freetype");
  }
}

}  // namespace vyx
