#include "NumberAfterSearch.h"

#include <gtest/gtest.h>

#include "ApplyRules.h"
#include "FloatingPoint.h"
#include "RecordingDocument.h"

namespace vyx::testing {
namespace {

struct Case {
  std::u16string_view line;
  std::u16string_view search;
  bool noNumber;
};

const Case kCases[] = {
    {u"Name = Foo", u"Name", true},
    {u"Name = 'NA'", u"Name", true},
    {u"Range = ", u"Range = ", true},  // the search text ends the line
    {u"Range = ((500) * Metre)", u"Range", false},
    {u"Range = .5", u"Range", false},  // a point can start a number
    {u"Token = GUID:{9e41e680}", u"Token", false},
    {u"A = x A = 1", u"A = ", false},  // only the first occurrence counts; a digit follows it
    {u"Flag = True  // 1 day", u"Flag", false},  // any digit after it, a comment's too
    {u"Other = Foo", u"Name", false},            // no search text: the line is left alone
    {u"Name = Foo", u"", false},
    {u"Name = \u0661", u"Name", true},  // an Arabic-Indic digit is no number here
    {u"N\u00e9 = x", u"N\u00e9", true},  // a search text beyond ASCII
    {u"\U0001F600 = 1", u"\U0001F600", false},
    {u"x\xD800 = y", u"\xFFFD", false},  // a lone surrogate is no U+FFFD
    {u"x\xFFFD = y", u"\xFFFD", true},
    {u"x\xD800 = y", u"\xD800", true},
};

TEST(NumberAfterSearch, TellsTheLinesWhereTheMultiplyFindsNoNumber) {
  SetFloatingPointEnvironment();
  for (const Case& c : kCases) {
    const std::string trace(c.line.begin(), c.line.end());
    EXPECT_EQ(HasNoNumberAfter(c.line, c.search), c.noNumber) << trace;
    // Where it holds, the multiply writes the product of 0 right after the search text.
    if (c.noNumber) {
      const std::optional<LineChange> change = MultiplyNumberAfterChange(c.line, c.search, 2);
      ASSERT_TRUE(change.has_value()) << trace;
      EXPECT_EQ(change->inserted, u"0") << trace;
      EXPECT_EQ(change->start, c.line.find(c.search) + c.search.size()) << trace;
    }
  }
}

TEST(NumberAfterSearch, ListsSuchLinesOfADocumentInListOrder) {
  RecordingDocument document;
  for (const Case& c : kCases) {
    document.Put(document.Count(), c.line);
  }
  EXPECT_EQ(LinesWithNoNumberAfter(document, std::vector<int>{3, 1, 0, 8, 1}, u"Name"),
            (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(LinesWithNoNumberAfter(document, std::vector<int>{}, u"Name"), std::vector<int>{});
  // Each case with its own search text, those that UTF-8 cannot tell among them.
  for (int line = 0; line < document.Count(); ++line) {
    const Case& c = kCases[line];
    EXPECT_EQ(LinesWithNoNumberAfter(document, std::vector<int>{line}, c.search),
              c.noNumber ? std::vector<int>{line} : std::vector<int>{})
        << std::string(c.line.begin(), c.line.end());
  }
}

}  // namespace
}  // namespace vyx::testing
