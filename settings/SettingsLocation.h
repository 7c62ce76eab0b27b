#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace vyx {

// The folder, inside the user's settings folder, that holds the settings file when it cannot lie
// beside the program.
inline constexpr std::string_view kUserSettingsFolderName = "KT5_VYX_Editor";

struct SettingsPlaces {
  std::filesystem::path programFolder;  // the executable's folder; empty when unknown
  std::filesystem::path userFolder;     // the user's settings folder; empty when unknown
};

// Whether the program may create and replace files in a folder.
using WritableCheck = std::function<bool(const std::filesystem::path& folder)>;

// Where the settings file KT5_VYX_Editor.ini lies. Beside the program wherever its folder may be
// written or already holds the file, so that an unpacked zip or a copy on a USB stick keeps its
// settings with it. Otherwise, for a program installed where its users may not write, in the
// folder KT5_VYX_Editor of the user's settings folder. Beside the program also when the user's
// folder is unknown: closing the window then says that the file cannot be written.
// Empty when the program's folder is unknown, so that no file in a folder chosen by chance is used.
std::filesystem::path ChooseSettingsFile(const SettingsPlaces& places,
                                         const WritableCheck& isWritable);

// The user's settings folder by the XDG rule: XDG_CONFIG_HOME when it is set to an absolute path,
// else the .config folder of the home folder; empty when neither is known. Null stands for a
// variable that is not set.
std::filesystem::path XdgConfigFolder(const char* configHome, const char* home);

// Makes the folders above the settings file that are missing, each open to its owner only; the
// folder beside the program always exists. A failure is left for the write on close to report.
void MakeSettingsFolder(const std::filesystem::path& settingsFile);

}  // namespace vyx
