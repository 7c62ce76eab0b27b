#include <gtest/gtest.h>

#include <string>

#include "RecipeSettings.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"

namespace vyx::testing {
namespace {

std::string Utf16Le(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

class RecipeSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_ / "KT5_VYX_Editor.ini"; }
  ScratchFolder folder_;
};

TEST_F(RecipeSettingsTest, AFileWithoutTheSectionGivesNothingAndIsNotCreated) {
  EXPECT_EQ(ReadRecipeSettings(File()), RecipeSettings());
  EXPECT_EQ(folder_.FileCount(), 0);
  WriteBytes(File(), "[Options]\r\nFilePath=a.vyx\r\n");
  EXPECT_EQ(ReadRecipeSettings(File()), RecipeSettings());
}

// The recipe window's keys go into their own section, whatever the file's encoding, and the main
// window's keys stay exactly where and as they are; each window's write keeps the other's keys.
TEST_F(RecipeSettingsTest, KeysOfTheirOwnSectionBesideTheMainWindowsInEveryEncoding) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const std::string options = "[Options]\r\nFilePath=caf\xE9.vyx\r\nMultiplyVal=2\r\n";
  const Case cases[] = {
      {"Windows-1252", options,
       options + "\r\n[Recipe]\r\nRecipeFile=C:\\mods\\caf\xE9.toml\r\nFolder=C:\\game data\r\n"
                 "OutFolder=\r\n"},
      {"UTF-16", Utf16Le("[Options]\r\nFilePath=a.vyx\r\n"),
       Utf16Le("[Options]\r\nFilePath=a.vyx\r\n\r\n[Recipe]\r\nRecipeFile=C:\\mods\\caf") +
           std::string("\xE9\0", 2) +
           Utf16Le(".toml\r\nFolder=C:\\game data\r\nOutFolder=\r\n").substr(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(File(), c.before);
    RecipeSettings settings;
    settings.RecipeFile = u"C:\\mods\\caf\u00E9.toml";
    settings.Folder = u"C:\\game data";
    WriteRecipeSettings(File(), settings);
    EXPECT_EQ(ReadBytes(File()), c.after);
    EXPECT_EQ(ReadRecipeSettings(File()), settings);

    FieldTexts texts;
    ReadSettings(File(), texts);
    WriteSettings(File(), texts);
    EXPECT_EQ(ReadRecipeSettings(File()), settings);
  }
}

}  // namespace
}  // namespace vyx::testing
