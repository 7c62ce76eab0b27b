#include "StartupShow.h"

#include <windows.h>

namespace vyx {

StartupShow StartupShowOfProcess() {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  // Without the flag, wShowWindow holds nothing meaningful.
  if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) {
    return StartupShow::Normal;
  }
  switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:  // also SW_MAXIMIZE
      return StartupShow::Maximized;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      return StartupShow::Minimized;
    default:
      // SW_HIDE as well: a program whose only window stays hidden could not be used or closed.
      return StartupShow::Normal;
  }
}

}  // namespace vyx
