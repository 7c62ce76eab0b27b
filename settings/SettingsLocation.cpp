#include "SettingsLocation.h"

#include <system_error>
#include <vector>

#include "SettingsFile.h"

namespace vyx {

std::filesystem::path ChooseSettingsFile(const SettingsPlaces& places,
                                         const WritableCheck& isWritable) {
  if (places.programFolder.empty()) {
    return {};
  }
  const std::filesystem::path beside = places.programFolder / kSettingsFileName;
  std::error_code error;
  if (std::filesystem::is_regular_file(beside, error) || isWritable(places.programFolder) ||
      places.userFolder.empty()) {
    return beside;
  }
  return places.userFolder / kUserSettingsFolderName / kSettingsFileName;
}

std::filesystem::path XdgConfigFolder(const char* configHome, const char* home) {
  // A relative path in these variables is not valid, and is ignored.
  if (configHome != nullptr && std::filesystem::path(configHome).is_absolute()) {
    return configHome;
  }
  if (home != nullptr && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / ".config";
  }
  return {};
}

void MakeSettingsFolder(const std::filesystem::path& settingsFile) {
  std::vector<std::filesystem::path> missing;
  std::error_code error;
  for (std::filesystem::path folder = settingsFile.parent_path();
       !folder.empty() && !std::filesystem::exists(folder, error) && !error;
       folder = folder.parent_path()) {
    missing.push_back(folder);
    if (folder == folder.parent_path()) {
      break;
    }
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (!std::filesystem::create_directory(*folder, error)) {
      return;
    }
    // The texts name the user's files; a folder of settings is the user's own.
    std::filesystem::permissions(*folder, std::filesystem::perms::owner_all, error);
  }
}

}  // namespace vyx
