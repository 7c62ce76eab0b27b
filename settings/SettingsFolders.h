#pragma once

#include <filesystem>

namespace vyx {

// The user's own folder for program settings: %APPDATA% on Windows; on Linux XDG_CONFIG_HOME, or
// ~/.config where that is not set (XdgConfigFolder). Empty when the system cannot tell.
std::filesystem::path UserSettingsFolder();

// Whether the program may create and replace files in the folder, for the user who runs it.
// On Linux, folders under /usr and /opt never count as writable, also for root: the file system
// standard keeps them unwritten while programs run, and a settings file that root left beside an
// installed program would be the one every user reads and none may write.
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace vyx
