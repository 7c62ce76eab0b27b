#include "RecipeSettings.h"

#include "IniFile.h"

namespace vyx {
namespace {

struct RecipeKey {
  std::u16string_view name;
  std::u16string RecipeSettings::*value;
};

constexpr RecipeKey kKeys[] = {
    {u"RecipeFile", &RecipeSettings::RecipeFile},
    {u"Folder", &RecipeSettings::Folder},
    {u"OutFolder", &RecipeSettings::OutFolder},
};

}  // namespace

RecipeSettings ReadRecipeSettings(const std::filesystem::path& settingsFile) {
  const TIniFile file(settingsFile);
  RecipeSettings settings;
  for (const RecipeKey& key : kKeys) {
    settings.*key.value = file.ReadString(kRecipeSection, key.name, u"");
  }
  return settings;
}

void WriteRecipeSettings(const std::filesystem::path& settingsFile,
                         const RecipeSettings& settings) {
  TIniFile file(settingsFile);
  TIniFile::KeyValue values[std::size(kKeys)];
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    values[i] = {kKeys[i].name, settings.*kKeys[i].value};
  }
  file.WriteStrings(kRecipeSection, values);
}

}  // namespace vyx
