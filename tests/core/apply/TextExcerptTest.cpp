#include <gtest/gtest.h>

#include "TextExcerpt.h"

namespace vyx::testing {
namespace {

// Texts of digits whose units tell their own positions, cut with a limit of 8.
TEST(TextExcerpt, ALongTextIsCutAroundItsMarkWithAnEllipsisForEachLeftOutEnd) {
  const std::u16string text = u"0123456789abcdefghij";  // 20 units
  struct Case {
    std::size_t markStart;
    std::size_t markLength;
    std::u16string_view shown;
    std::size_t shownMarkStart;
    std::size_t shownMarkLength;
  };
  const Case cases[] = {
      {0, 0, u"01234567\u2026", 0, 0},        // from the start
      {1, 2, u"01234567\u2026", 1, 2},        // near the start: from the start
      {3, 2, u"\u202612345678\u2026", 3, 2},  // two units of context before the mark
      {10, 3, u"\u202689abcdef\u2026", 3, 3}, {18, 2, u"\u2026cdefghij", 7, 2},  // at the end
      {6, 10, u"\u2026456789ab\u2026", 3, 6},  // a mark longer than the stretch is cut
      {25, 4, u"\u2026cdefghij", 9, 0},        // a mark past the end: at the end, empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markStart);
    const TextExcerpt excerpt = ExcerptAround(text, c.markStart, c.markLength, 8);
    EXPECT_EQ(excerpt.text, c.shown);
    EXPECT_EQ(excerpt.markStart, c.shownMarkStart);
    EXPECT_EQ(excerpt.markLength, c.shownMarkLength);
  }
  const TextExcerpt whole = ExcerptAround(text, 4, 3, 20);
  EXPECT_EQ(whole.text, text);
  EXPECT_EQ(whole.markStart, 4);
  EXPECT_EQ(whole.markLength, 3);
}

TEST(TextExcerpt, NeitherEndSplitsASurrogatePair) {
  // U+1F600 as a pair at units 2-3 and 9-10.
  const std::u16string text = u"ab\U0001F600cdefg\U0001F600hijkl";
  // A unit of context before the mark at 4 would begin with the pair's second half.
  const TextExcerpt atStart = ExcerptAround(text, 4, 1, 6);
  EXPECT_EQ(atStart.text, u"\u2026\U0001F600cdef\u2026");
  EXPECT_EQ(atStart.markStart, 3);
  // Would end between the halves of the second pair.
  const TextExcerpt atEnd = ExcerptAround(text, 0, 0, 10);
  EXPECT_EQ(atEnd.text, u"ab\U0001F600cdefg\u2026");
}

TEST(TextExcerpt, TheUtf8StartHoldsTheUnitsAskedForAndEndsBeforeACharacter) {
  std::string text;
  for (int i = 0; i < 10; ++i) {
    text += "\xE2\x82\xAC";  // U+20AC, three bytes, one unit
  }
  text +=
      "\xF0\x9F\x98\x80"
      "abc";  // U+1F600, four bytes, two units
  struct Case {
    std::size_t units;
    std::size_t bytes;
  };
  // The cut ends before a character: after the fifth euro sign (15 bytes asks for 4 + 1 units),
  // before the four-byte character, which would be cut at byte 33.
  for (const Case& c : {Case{4, 15}, Case{10, 30}, Case{20, text.size()}}) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(Utf8Start(text, c.units), std::string_view(text).substr(0, c.bytes));
  }
}

}  // namespace
}  // namespace vyx::testing
