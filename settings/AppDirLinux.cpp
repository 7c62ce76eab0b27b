// Where the running executable lies, on Linux: the kernel names it in /proc/self/exe, already
// absolute and with every link resolved, whatever the current folder or argv[0] say.

#include <system_error>

#include "AppDir.h"

namespace vyx {

SystemFileName ModuleFileName() {
  std::error_code error;
  std::filesystem::path name = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return {};
  }
  return name.native();
}

}  // namespace vyx
