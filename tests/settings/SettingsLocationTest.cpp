#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppDir.h"
#include "OrdinaryUser.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "SettingsFolders.h"
#include "SettingsLocation.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

TEST(SettingsLocation, BesideTheProgramWhereItsFolderIsWritableOrHoldsTheFile) {
  ScratchFolder program;
  const fs::path user = program / "home" / ".config";
  const fs::path beside = program / "KT5_VYX_Editor.ini";
  const fs::path inUserFolder = user / "KT5_VYX_Editor" / "KT5_VYX_Editor.ini";
  enum class Beside { Nothing, TheFile, AFolderOfThatName };
  struct Case {
    const char* what;
    Beside holds;
    bool writable;
    fs::path userFolder;
    fs::path expected;
  };
  const Case cases[] = {
      {"an unpacked zip", Beside::Nothing, true, user, beside},
      {"a copy that keeps its settings on a read-only stick", Beside::TheFile, false, user, beside},
      {"a writable copy with its settings", Beside::TheFile, true, user, beside},
      {"an installed program", Beside::Nothing, false, user, inUserFolder},
      {"a folder is not the settings file", Beside::AFolderOfThatName, false, user, inUserFolder},
      // Beside the program as before: closing then says that the file cannot be written.
      {"no user folder known", Beside::Nothing, false, fs::path(), beside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(beside);
    if (c.holds == Beside::TheFile) {
      WriteBytes(beside, "[Options]\r\n");
    } else if (c.holds == Beside::AFolderOfThatName) {
      fs::create_directory(beside);
    }
    fs::path asked;
    const fs::path chosen =
        ChooseSettingsFile({program.Path(), c.userFolder}, [&](const fs::path& folder) {
          asked = folder;
          return c.writable;
        });
    EXPECT_EQ(chosen, c.expected);
    if (!asked.empty()) {
      EXPECT_EQ(asked, program.Path());
    }
  }
}

TEST(SettingsLocation, NoFileWhenTheProgramsFolderIsUnknown) {
  bool asked = false;
  const fs::path chosen = ChooseSettingsFile({fs::path(), fs::path("/home/u/.config")},
                                             [&](const fs::path&) { return asked = true; });
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(asked);
}

TEST(SettingsLocation, TheTestProgramsOwnWritableFolderKeepsTheFileBesideIt) {
  EXPECT_TRUE(IsWritableFolder(ApplicationDirectory()));
  EXPECT_EQ(SettingsFilePath(), ApplicationDirectory() / "KT5_VYX_Editor.ini");
}

TEST(SettingsLocation, MakesTheMissingFoldersOfTheFileOnly) {
  ScratchFolder folder;
  const fs::path file = folder / "config" / "KT5_VYX_Editor" / "KT5_VYX_Editor.ini";
  MakeSettingsFolder(file);
  EXPECT_TRUE(fs::is_directory(file.parent_path()));
  EXPECT_FALSE(fs::exists(file));
#ifndef _WIN32
  EXPECT_EQ(fs::status(folder / "config").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
  // A folder that is there already keeps its rights.
  fs::permissions(folder.Path(), fs::perms(0755));
  MakeSettingsFolder(folder / "KT5_VYX_Editor.ini");
  EXPECT_EQ(fs::status(folder.Path()).permissions(), fs::perms(0755));
#endif
}

TEST(SettingsLocation, WritableFolderProbeLeavesNothingBehind) {
  ScratchFolder folder;
  EXPECT_TRUE(IsWritableFolder(folder.Path()));
  EXPECT_EQ(folder.FileCount(), 0);
  EXPECT_FALSE(IsWritableFolder(folder / "missing"));
}

#ifndef _WIN32
TEST(SettingsLocation, XdgConfigHomeOrTheHomeFoldersConfig) {
  struct Case {
    const char* configHome;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {nullptr, "/home/ann", "/home/ann/.config"},
      {"/data/settings", "/home/ann", "/data/settings"},
      {"", "/home/ann", "/home/ann/.config"},
      {"relative/settings", "/home/ann", "/home/ann/.config"},  // not valid: ignored
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configHome ? c.configHome : "(unset)") + ", " +
                 (c.home ? c.home : "(unset)"));
    EXPECT_EQ(XdgConfigFolder(c.configHome, c.home), c.expected);
  }
}

TEST(SettingsLocation, UserSettingsFolderFollowsTheEnvironment) {
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfigText = savedConfig ? savedConfig : "";
  ::setenv("HOME", "/home/ann", 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserSettingsFolder(), "/home/ann/.config");
  ::setenv("XDG_CONFIG_HOME", "/data/settings", 1);
  EXPECT_EQ(UserSettingsFolder(), "/data/settings");
  // Without HOME the account's home folder stands in.
  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(UserSettingsFolder().is_absolute());
  EXPECT_EQ(UserSettingsFolder().filename(), ".config");
  ::setenv("HOME", savedHome.c_str(), 1);
  if (savedConfig != nullptr) {
    ::setenv("XDG_CONFIG_HOME", savedConfigText.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(SettingsLocation, SystemFoldersAreNeverWritableForSettingsNotEvenForRoot) {
  for (const char* folder :
       {"/usr/bin/", "/usr/local/bin", "/usr", "/opt/kt5/", "/usr/bin/../bin/"}) {
    SCOPED_TRACE(folder);
    EXPECT_FALSE(IsWritableFolder(folder));
  }
  ScratchFolder lookalike;
  fs::create_directory(lookalike / "usr");
  EXPECT_TRUE(IsWritableFolder(lookalike / "usr"));
}

// Root may write anywhere, so the missing right is checked as the user "nobody".
TEST(SettingsLocation, AFolderTheUserMayNotWriteIsNotWritable) {
  ScratchFolder folder;
  fs::create_directory(folder / "locked");
  fs::permissions(folder / "locked", fs::perms(0555));
  fs::create_directory(folder / "open");
  fs::permissions(folder / "open", fs::perms::all);
  EXPECT_EQ(AsOrdinaryUser(folder.Path(),
                           [&] {
                             return std::string(IsWritableFolder(folder / "locked") ? "1" : "0") +
                                    (IsWritableFolder(folder / "open") ? "1" : "0");
                           }),
            "01");
}
#else
TEST(SettingsLocation, UserSettingsFolderIsAppData) {
  const char* appData = std::getenv("APPDATA");
  ASSERT_NE(appData, nullptr);
  EXPECT_EQ(UserSettingsFolder(), fs::path(appData));
}
#endif

}  // namespace
}  // namespace vyx::testing
