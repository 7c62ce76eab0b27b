#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchOptions.h"

namespace vyx::testing {
namespace {

// Catches nothing, so a command line refused by mistake fails the calling test with its
// UsageError.
BatchOptions Parse(std::vector<std::string> arguments) {
  return ParseBatchOptions(arguments);
}

// Gives "(accepted)" when nothing is thrown, so a bad command line that is let through shows up as
// a differing string. Exceptions other than UsageError pass on and fail the test.
std::string UsageFailure(std::vector<std::string> arguments) {
  try {
    ParseBatchOptions(arguments);
  } catch (const UsageError& failure) {
    return failure.Message();
  }
  return "(accepted)";
}

TEST(ParseBatchOptions, TakesTextsExactlyInBothForms) {
  const BatchOptions options =
      Parse({"--start", "  TAmmo ", "--inside=", "--end=]=x", "--search", "-5", "--multiply",
             " 0.5\t", "a.vyx", "--dry-run", "b c.vyx"});
  EXPECT_EQ(options.startBlock, u"  TAmmo ");
  EXPECT_EQ(options.searchBlock, u"");   // given empty, which is not the same as not given
  EXPECT_EQ(options.endBlock, u"]=x");   // only the first "=" separates
  EXPECT_EQ(options.searchText, u"-5");  // the next argument is the text, even with a "-"
  EXPECT_EQ(options.multiplyVal, u" 0.5\t");
  // --multiply does two things at once: it stores the factor and selects the action.
  EXPECT_EQ(options.action, ActionChoice::Multiply);
  EXPECT_FALSE(options.replaceText.has_value());
  EXPECT_TRUE(options.dryRun);
  EXPECT_FALSE(options.verbose);
  EXPECT_FALSE(options.useSettings);
  EXPECT_EQ(options.files, (std::vector<std::filesystem::path>{"a.vyx", "b c.vyx"}));
}

TEST(ParseBatchOptions, DecodesUtf8Texts) {
  // é (C3 A9), € (E2 82 AC) and 😀 (F0 9F 98 80, a surrogate pair in UTF-16)
  const BatchOptions options = Parse({"--replace", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"});
  // The nine bytes become four UTF-16 units: 00E9, 20AC and the pair D83D DE00.
  EXPECT_EQ(options.replaceText, u"\u00E9\u20AC\U0001F600");
  EXPECT_EQ(options.action, ActionChoice::Replace);
}

TEST(ParseBatchOptions, EverythingAfterTheDoubleDashIsAFile) {
  const BatchOptions options = Parse({"--list", "--", "--verbose", "-x", "-"});
  EXPECT_FALSE(options.verbose);
  EXPECT_EQ(options.files, (std::vector<std::filesystem::path>{"--verbose", "-x", "-"}));
  // A lone "-" is a file name anyway.
  EXPECT_EQ(Parse({"-"}).files, (std::vector<std::filesystem::path>{"-"}));
}

TEST(ParseBatchOptions, SettingsPathOnlyWithEqualsSign) {
  // Unlike --start, --settings does not take the next argument as its text: "a.ini" becomes a file
  // to work on, and the settings path stays empty.
  BatchOptions options = Parse({"--settings", "a.ini"});
  EXPECT_TRUE(options.useSettings);
  EXPECT_TRUE(options.settingsFile.empty());
  EXPECT_EQ(options.files, (std::vector<std::filesystem::path>{"a.ini"}));

  options = Parse({"--settings=my settings.ini", "--multiply-from-settings", "--verbose"});
  EXPECT_TRUE(options.useSettings);
  EXPECT_EQ(options.settingsFile, "my settings.ini");
  EXPECT_EQ(options.action, ActionChoice::MultiplyFromSettings);
  EXPECT_TRUE(options.verbose);
}

TEST(ParseBatchOptions, EndAtBracketTakesThePlaceOfTheEndText) {
  const BatchOptions options = Parse({"--start", "T", "--end-at-bracket", "--search", "x"});
  EXPECT_TRUE(options.endAtBracket);
  EXPECT_FALSE(options.endBlock.has_value());
  EXPECT_FALSE(Parse({"--end", "]"}).endAtBracket);
}

TEST(ParseBatchOptions, RefusesWhatCannotBeRun) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--start=a", "--start", "b"}, "--start is given more than once"},
      {{"--search"}, "--search needs a text"},
      {{"--replace", "x", "--list"},
       "give only one of --replace, --multiply, --list, --replace-from-settings and "
       "--multiply-from-settings"},
      {{"--multiply", "2", "--multiply-from-settings"},
       "give only one of --replace, --multiply, --list, --replace-from-settings and "
       "--multiply-from-settings"},
      {{"--list=yes"}, "--list takes no text"},
      {{"--dry-run=1"}, "--dry-run takes no text"},
      {{"--version=2"}, "--version takes no text"},
      {{"--settings="}, "--settings= needs a path"},
      {{"--settings", "--settings=b.ini"}, "--settings is given more than once"},
      {{"--end-at-bracket=1"}, "--end-at-bracket takes no text"},
      {{"--end", "]", "--end-at-bracket"}, "give --end TEXT or --end-at-bracket, not both"},
      {{"--end-at-bracket", "--end="}, "give --end TEXT or --end-at-bracket, not both"},
      {{"--restore-interrupted=yes"}, "--restore-interrupted takes no text"},
      // A stray continuation byte, a sequence cut short, an overlong "/", an encoded surrogate.
      {{"--start", "a\x80"}, "the text of --start is not valid UTF-8"},
      {{"--end=\xC3"}, "the text of --end is not valid UTF-8"},
      {{"--inside", "\xC0\xAF"}, "the text of --inside is not valid UTF-8"},
      {{"--replace", "\xED\xA0\x80"}, "the text of --replace is not valid UTF-8"},
      // CR, LF and U+2028 (E2 80 A8) all end a line in a VYX file.
      {{"--search", "a\r\nb"},
       "the text of --search holds a line break; each text must fit on one line"},
      {{"--replace", "a\n"},
       "the text of --replace holds a line break; each text must fit on one line"},
      {{"--start", "\xE2\x80\xA8"},
       "the text of --start holds a line break; each text must fit on one line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(UsageFailure(c.arguments), c.message);
  }
}

}  // namespace
}  // namespace vyx::testing
