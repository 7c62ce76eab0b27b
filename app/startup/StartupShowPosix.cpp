#include "StartupShow.h"

namespace vyx {

// A POSIX process is started without any wish about its windows.
StartupShow StartupShowOfProcess() {
  return StartupShow::Normal;
}

}  // namespace vyx
