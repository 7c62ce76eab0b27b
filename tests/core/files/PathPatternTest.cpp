#include <gtest/gtest.h>

#include <string>

#include "FolderListing.h"
#include "PathPattern.h"

namespace vyx::testing {
namespace {

TEST(PathPattern, MatchesNamesAndFolders) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  };
  const Case cases[] = {
      {"*.vyx", "a.vyx", true},
      {"*.vyx", "units/a.vyx", false},  // "*" stays within one name
      {"*.vyx", "a.vyx.bak", false},
      {"**/*.vyx", "a.vyx", true},  // "**" is any number of folders, none included
      {"**/*.vyx", "units/tanks/a.vyx", true},
      {"units/**/*.vyx", "units/a.vyx", true},
      {"units/**/*.vyx", "units/x/y/a.vyx", true},
      {"units/**/*.vyx", "other/a.vyx", false},
      {"units/**", "units/x/a.txt", true},
      {"units/**", "units", false},
      {"?.vyx", "a.vyx", true},
      {"?.vyx", "ab.vyx", false},
      {"?.vyx", "\xC3\xA9.vyx", true},  // é is one character, two bytes
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*", "", true},
      {"Units/*.vyx", "units/a.vyx", FileNamesIgnoreCase()},
      {"*.VYX", "a.vyx", FileNamesIgnoreCase()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " against " + c.path);
    EXPECT_EQ(PathPattern(c.pattern).Matches(c.path), c.matches);
  }
}

TEST(PathPattern, RefusesPatternsThatNameNoFilesBelowTheFolder) {
  EXPECT_EQ(PathPattern::Problem("**/*.vyx"), std::nullopt);
  EXPECT_EQ(PathPattern::Problem(""), "the files pattern \"\" is empty");
  EXPECT_EQ(PathPattern::Problem("units\\*.vyx"),
            "the files pattern \"units\\*.vyx\" holds a \"\\\"; write \"/\" between folder names");
  EXPECT_EQ(PathPattern::Problem("/mods/*.vyx"),
            "the files pattern \"/mods/*.vyx\" is not relative: it names files below the folder "
            "the recipe runs on");
  EXPECT_EQ(PathPattern::Problem("C:/mods"),
            "the files pattern \"C:/mods\" is not relative: it names files below the folder the "
            "recipe runs on");
  EXPECT_EQ(PathPattern::Problem("a//b"), "the files pattern \"a//b\" has an empty folder name");
  EXPECT_EQ(PathPattern::Problem("./a"),
            "the files pattern \"./a\" holds \".\"; it names files below the folder the recipe "
            "runs on");
}

}  // namespace
}  // namespace vyx::testing
