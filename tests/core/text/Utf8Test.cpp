#include <gtest/gtest.h>

#include <string>

#include "Exception.h"
#include "TextFileReader.h"
#include "Utf8.h"

namespace vyx::testing {
namespace {

std::u16string Decode(std::string_view bytes) {
  std::u16string text;
  AppendUtf16(bytes, text);
  return text;
}

bool LoadsAsUtf8(std::string_view bytes) {
  try {
    SplitIntoLines(FileBytes(bytes));
    return true;
  } catch (const EEncodingError&) {
    return false;
  }
}

TEST(Utf8, AcceptsEveryWellFormedForm) {
  struct Case {
    const char* bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"\x7F", u"\x007F"},                    // DELETE, the last one-byte form
      {"\xC2\x80", u"\x0080"},                // first two-byte form
      {"\xC3\xA9", u"\x00E9"},                // é
      {"\xDF\xBF", u"\x07FF"},                // last two-byte form
      {"\xE0\xA0\x80", u"\x0800"},            // first three-byte form
      {"\xE2\x82\xAC", u"\x20AC"},            // €
      {"\xED\x9F\xBF", u"\xD7FF"},            // just below the surrogates
      {"\xEE\x80\x80", u"\xE000"},            // just above them
      {"\xEF\xBF\xBF", u"\xFFFF"},            // last three-byte form
      {"\xF0\x90\x80\x80", u"\xD800\xDC00"},  // U+10000, first four-byte form
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // 😀 as a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF, the last character
  };
  for (const Case& c : cases) {
    // Also behind a long ASCII run, where lines are scanned eight bytes at a time.
    const std::string bytes = std::string("abcdefghijklmnop") + c.bytes;
    TextLines lines = SplitIntoLines(FileBytes(bytes));
    ASSERT_EQ(lines.lines.Count(), 1u);
    EXPECT_EQ(Decode(std::string_view(lines.bytes).substr(16)), c.text) << c.bytes;
  }
}

TEST(Utf8, RejectsEveryIllFormedForm) {
  const char* cases[] = {
      "\x80",  // stray continuation byte
      "\xBF",  // another one
      "\xC3",  // é cut short at the end
      "\xC3"
      "A",                     // é cut short before a letter
      "\xE2\x82",              // € cut short
      "\xF0\x9F\x98",          // 😀 cut short
      "\xC0\x80",              // overlong NUL
      "\xC1\xBF",              // overlong DELETE
      "\xE0\x80\x80",          // overlong three-byte form
      "\xE0\x9F\xBF",          // overlong U+07FF
      "\xF0\x80\x80\x80",      // overlong four-byte form
      "\xF0\x8F\xBF\xBF",      // overlong U+FFFF
      "\xED\xA0\x80",          // encoded high surrogate U+D800
      "\xED\xBF\xBF",          // encoded low surrogate U+DFFF
      "\xF4\x90\x80\x80",      // U+110000, above the last character
      "\xF5\x80\x80\x80",      // lead byte F5
      "\xF8\x88\x80\x80\x80",  // old five-byte form
      "\xFE",                  // FE never appears
      "\xFF",                  // nor FF
      "\xE9",                  // é in an 8-bit code page
  };
  for (const char* bad : cases) {
    for (const std::string& around :
         {std::string(""), std::string("x"), std::string("0123456789")}) {
      EXPECT_FALSE(LoadsAsUtf8(around + bad)) << "bad bytes after " << around.size();
      EXPECT_FALSE(LoadsAsUtf8(around + bad + around)) << "bad bytes inside";
    }
  }
}

TEST(Utf8, EncodesLoneSurrogatesAsReplacementInFilesAndKeepsThemInStorage) {
  const std::u16string text =
      u"a\xD800"
      u"b\xDC00\xDBFF\xDFFF\xD83D";
  std::string file;
  AppendUtf8(text, file);
  EXPECT_EQ(file,
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xF4\x8F\xBF\xBF\xEF\xBF\xBD");

  std::string storage;
  AppendStorageUtf8(text, storage);
  EXPECT_TRUE(HoldsLoneSurrogate(storage));
  EXPECT_EQ(Decode(storage), text);
  std::string wellFormed;
  AppendWellFormed(storage, wellFormed);
  EXPECT_EQ(wellFormed, file);

  // Hangul also starts with ED, but is no lone surrogate.
  EXPECT_FALSE(HoldsLoneSurrogate("\xED\x95\x9C"));
}

TEST(Utf8, TextFromOutsideShowsEachIllFormedByteAsReplacement) {
  struct Case {
    std::string_view bytes;
    std::u16string text;
    bool wellFormed;
  };
  const Case cases[] = {
      {"", u"", true},
      {"a\xC3\xA9z", u"a\x00E9z", true},               // é between letters
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},     // 😀 as a surrogate pair
      {"a\x80z", u"a\xFFFDz", false},                  // a stray continuation byte
      {"\xC3", u"\xFFFD", false},                      // é cut short at the end
      {"\xC0\xAF", u"\xFFFD\xFFFD", false},            // overlong '/': two bad bytes
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD", false},  // an encoded surrogate
      {"\xE2\x82z", u"\xFFFD\xFFFDz", false},          // € cut short before a letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16ReplacingIllFormed(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.wellFormed) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace vyx::testing
