#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppDir.h"
#include "SettingsFile.h"
#include "Utf8.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kWindowsSeparators = u"\\:";

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

// The Windows start-up rule as a whole: the name from the system, without the long-path
// prefix, cut to its folder.
std::u16string WindowsApplicationDirectory(std::u16string_view moduleFileName) {
  return DirectoryPart(WithoutLongPathPrefix(moduleFileName), kWindowsSeparators);
}

TEST(AppDir, WindowsFolderOfTheExecutable) {
  struct Case {
    std::u16string_view moduleFileName;
    std::u16string_view directory;
  };
  const Case cases[] = {
      {u"C:\\Tools\\KT5\\KT5_VYX_Editor.exe", u"C:\\Tools\\KT5\\"},
      {u"\\\\?\\C:\\Tools\\KT5\\KT5_VYX_Editor.exe", u"C:\\Tools\\KT5\\"},
      {u"C:\\KT5_VYX_Editor.exe", u"C:\\"},  // a drive's root: one backslash, not two
      {u"\\\\?\\D:\\KT5_VYX_Editor.exe", u"D:\\"},
      {u"C:KT5_VYX_Editor.exe", u"C:\\"},  // the colon ends the folder part too
      {u"KT5_VYX_Editor.exe", u"\\"},      // no separator at all
      {u"", u"\\"},
      {u"\\\\server\\share\\KT5_VYX_Editor.exe", u"\\\\server\\share\\"},
      {u"C:\\Tools\\", u"C:\\Tools\\"},
      {u"C:\\Tools/KT5/KT5_VYX_Editor.exe", u"C:\\"},  // "/" is no separator in this rule
      {u"C:\\T\u00E4st\\\U0001F600\\x.exe", u"C:\\T\u00E4st\\\U0001F600\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsApplicationDirectory(c.moduleFileName), c.directory) << Utf8(c.moduleFileName);
  }
}

TEST(AppDir, OnlyTheFirstLongPathPrefixIsRemovedWhereverItStands) {
  struct Case {
    std::u16string_view name;
    std::u16string_view without;
  };
  const Case cases[] = {
      {u"\\\\?\\C:\\x.exe", u"C:\\x.exe"},
      {u"\\\\?\\UNC\\server\\share\\x.exe", u"UNC\\server\\share\\x.exe"},
      {u"C:\\a\\\\?\\b\\x.exe", u"C:\\ab\\x.exe"},
      {u"\\\\?\\\\\\?\\x.exe", u"\\\\?\\x.exe"},
      {u"\\\\.\\C:\\x.exe", u"\\\\.\\C:\\x.exe"},  // the device prefix is another one
      {u"//?/C:/x.exe", u"//?/C:/x.exe"},
      {u"\\\\?C:\\x.exe", u"\\\\?C:\\x.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutLongPathPrefix(c.name), c.without) << Utf8(c.name);
  }
}

TEST(AppDir, PosixFolderOfTheExecutable) {
  struct Case {
    std::string_view moduleFileName;
    std::string_view directory;
  };
  const Case cases[] = {
      {"/opt/kt5/kt5_vyx_editor", "/opt/kt5/"},
      {"/kt5_vyx_editor", "/"},
      {"kt5_vyx_editor", "/"},
      {"/opt/kt5/", "/opt/kt5/"},
      // Backslash and colon are plain characters in POSIX names.
      {"/opt/a\\b/C:kt5_vyx_editor", "/opt/a\\b/"},
      // Names are bytes, not necessarily UTF-8: Latin-1 "été".
      {"/opt/\xE9t\xE9/kt5_vyx_editor", "/opt/\xE9t\xE9/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryPart(c.moduleFileName, "/"), c.directory) << c.moduleFileName;
  }
}

TEST(AppDir, ApplicationDirectoryHoldsTheRunningTestProgram) {
  const fs::path before = fs::current_path();
  // Where the program is started from must not matter.
  fs::current_path(fs::temp_directory_path());
  InitApplicationDirectory();
  const fs::path directory = ApplicationDirectory();
  const SystemFileName moduleFileName = ModuleFileName();
  fs::current_path(before);

  EXPECT_TRUE(directory.is_absolute());
#ifdef _WIN32
  const fs::path program = directory / "settings_tests.exe";
  EXPECT_TRUE(directory.native().ends_with(L'\\'));
  EXPECT_TRUE(fs::is_regular_file(program));
  EXPECT_TRUE(fs::equivalent(std::wstring(moduleFileName.begin(), moduleFileName.end()), program));
  EXPECT_EQ(SettingsFilePath().native(), directory.native() + L"KT5_VYX_Editor.ini");
#else
  EXPECT_TRUE(directory.native().ends_with('/'));
  EXPECT_TRUE(fs::equivalent(moduleFileName, "/proc/self/exe"));
  EXPECT_TRUE(fs::equivalent(directory / "settings_tests", "/proc/self/exe"));
  EXPECT_EQ(SettingsFilePath().native(), directory.native() + "KT5_VYX_Editor.ini");
#endif
}

}  // namespace
}  // namespace vyx::testing
