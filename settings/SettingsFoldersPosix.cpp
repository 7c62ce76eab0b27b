// The user's settings folder and the right to write a folder, on Linux.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "SettingsFolders.h"
#include "SettingsLocation.h"

namespace vyx {
namespace {

bool IsUnder(const std::filesystem::path& folder, std::string_view top) {
  const std::string normal = (folder.lexically_normal() / "").string();
  return normal.compare(0, top.size(), top) == 0;
}

}  // namespace

std::filesystem::path UserSettingsFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    // A session without HOME still has the account's home folder.
    const passwd* account = ::getpwuid(::getuid());
    home = account != nullptr ? account->pw_dir : nullptr;
  }
  return XdgConfigFolder(std::getenv("XDG_CONFIG_HOME"), home);
}

bool IsWritableFolder(const std::filesystem::path& folder) {
  if (IsUnder(folder, "/usr/") || IsUnder(folder, "/opt/")) {
    return false;
  }
  // The kernel's answer takes in the mode bits, access lists and a read-only mount alike.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace vyx
