#include <gtest/gtest.h>

#include <string>

#include "EscapedText.h"
#include "Utf8.h"

namespace vyx::testing {
namespace {

TEST(EscapedText, WritesWhatWouldBreakOrTurnTheLineAsEscapes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"/home/user/plain.vyx", "/home/user/plain.vyx"},
      {"C:\\Mods\\a b.vyx", "C:\\Mods\\a b.vyx"},            // backslashes and blanks stay
      {"a\nb\rc\td", "a\\nb\\rc\\td"},                       // the three with a letter
      {std::string("a\0b", 3), "a\\x00b"},                   // NUL
      {"\x01\x1B[31m\x1F\x7F", "\\x01\\x1B[31m\\x1F\\x7F"},  // other C0, an ANSI colour, DEL
      {"Port\xC3\xA9"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80",
       "Port\xC3\xA9"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xC2\x85\xC2\x9F", "\\u0085\\u009F"},  // C1 controls: NEL, APC
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a\\u2028b\\u2029"},                                      // line and paragraph separators
      {"x\xE2\x80\xAEgpj.vyx", "x\\u202Egpj.vyx"},               // RIGHT-TO-LEFT OVERRIDE
      {"\xE2\x81\xA6\xE2\x81\xA9", "\\u2066\\u2069"},            // isolates
      {"\xE2\x80\x8F\xE2\x80\xAF", "\xE2\x80\x8F\xE2\x80\xAF"},  // RLM and U+202F stay
      {"\xFF"
       "a\xC3",
       "\\xFFa\\xC3"},                      // bytes outside UTF-8, one cut short
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // an encoded surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string shown = EscapedText(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(IsWellFormedUtf8(shown));
    EXPECT_EQ(shown.find_first_of(std::string("\n\r\t\0", 4)), std::string::npos);
  }
}

}  // namespace
}  // namespace vyx::testing
