#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vyx {

inline constexpr std::u16string_view kRecipeSection = u"Recipe";

// What the recipe window remembers from one run to the next, in a section of its own of the
// settings file, so that section Options keeps exactly the main window's keys.
struct RecipeSettings {
  std::u16string RecipeFile;  // the recipe file last opened or saved
  std::u16string Folder;      // the folder a recipe last ran on
  std::u16string OutFolder;   // where that run wrote the changed files; empty: over themselves

  bool operator==(const RecipeSettings&) const = default;
};

// Reads the keys RecipeFile, Folder and OutFolder of section Recipe; a missing file or key
// leaves the value empty. Never throws for the file.
RecipeSettings ReadRecipeSettings(const std::filesystem::path& settingsFile);

// Writes the three keys in one write of the file, which keeps every other line as it was. A
// failure throws EIniFileException and stores none of them.
void WriteRecipeSettings(const std::filesystem::path& settingsFile, const RecipeSettings& settings);

}  // namespace vyx
