#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplyRules.h"
#include "Exception.h"
#include "FloatingPoint.h"
#include "NumberReader.h"
#include "RangeLinesTest.h"

namespace vyx::testing {
namespace {

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) {
    narrow += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return narrow;
}

TEST(MultiplyNumberAfter, ReplacesTheFirstNumberAfterTheSearchText) {
  struct Case {
    std::u16string line;
    std::u16string search;
    std::u16string factor;
    std::u16string result;
  };
  const Case cases[] = {
      {u"PorteeMaximale = ((500) * Metre)", u"PorteeMaximale", u"0.5",
       u"PorteeMaximale = ((250) * Metre)"},
      {u"Puissance = 40.0", u"Puissance", u"0.5", u"Puissance = 20"},  // number ends the line
      {u"Dispersion = ((12.5) * Metre)", u"Dispersion", u"0.8", u"Dispersion = ((10) * Metre)"},
      {u"Recul = -1.5 // kick", u"Recul", u"2", u"Recul = -3 // kick"},  // the minus sign stays
      {u"X = 2 Y = 3", u"X", u"10", u"X = 20 Y = 3"},                    // only the first number
      {u"A = 1 A = 2", u"A", u"10", u"A = 10 A = 2"},                    // after the first match
      {u"PorteeMaximale = ((500) * Metre)", u"PorteeMaximale", u"0,5",
       u"PorteeMaximale = ((0) * Metre)"},  // a comma makes no number: the factor is 0
      // Search text at the very end: an empty window reads 0, and "0" is appended.
      {u"  Puissance = 40", u"Puissance = 40", u"2", u"  Puissance = 400"},
      // No "." or digit after the search text: the blank is replaced by the zero ...
      {u"Name = 'NA'", u"Name", u"2", u"Name0= 'NA'"},
      // ... and without a blank the zero is inserted.
      {u"Name='NA'", u"Name", u"2", u"Name0='NA'"},
      // A GUID: 9e41 reads as nine times ten to the 41st and only those characters change.
      {u"Id = GUID:{9e41e680-1c4b}", u"Id", u"2", u"Id = GUID:{1.8E42e680-1c4b}"},
      {u"Huge = 1e9999", u"Huge", u"2", u"Huge = INF"},
      {u"Ratio = .5x", u"Ratio", u"3", u"Ratio = 1.5x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    SetFloatingPointEnvironment();
    const auto result = MultiplyNumberAfter(c.line, c.search, ReadMultiplier(c.factor));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Narrow(*result), Narrow(c.result));
  }
  EXPECT_FALSE(MultiplyNumberAfter(u"Metre = 5", u"metre", 2).has_value());
  EXPECT_FALSE(MultiplyNumberAfter(u"Metre = 5", u"", 2).has_value());
}

TEST(MultiplyNumberAfter, ArithmeticFailuresPassOn) {
  SetFloatingPointEnvironment();
  EXPECT_THROW(MultiplyNumberAfter(u"X = 1e9999", u"X", 0), EInvalidOp);
  EXPECT_THROW(MultiplyNumberAfter(u"X = 1e5000", u"X", 1), EOverflow);
  EXPECT_THROW(MultiplyNumberAfter(u"X = 1e4000", u"X", 1e1000L), EOverflow);
  SetFloatingPointEnvironment();
}

TEST(ReplaceAll, ReplacesEveryOccurrenceLeftToRightWithoutOverlap) {
  EXPECT_EQ(ReplaceAll(u"((500) * Metre) and ((500) * Metre)", u"500", u"1000"),
            u"((1000) * Metre) and ((1000) * Metre)");
  EXPECT_EQ(ReplaceAll(u"aaaaa", u"aa", u"b"), u"bba");
  EXPECT_EQ(ReplaceAll(u"a-a", u"a", u"aa"), u"aa-aa");  // inserted text is not searched again
  EXPECT_EQ(ReplaceAll(u"x = 5 x", u"x", u""), u" = 5 ");
  EXPECT_EQ(ReplaceAll(u"Metre", u"metre", u"m"), u"Metre");
  EXPECT_EQ(ReplaceAll(u"abc", u"", u"z"), u"abc");
}

class ApplyToLinesTest : public RangeLinesTest {
 protected:
  ApplyOutcome Apply(std::vector<int> lines, ApplyAction action) {
    return ApplyToLines(document_, lines, action, texts_);
  }
};

TEST_F(ApplyToLinesTest, NothingListedOrNoActionChangesNothing) {
  const auto before = Lines();
  EXPECT_EQ(Apply({}, ApplyAction::Multiply), ApplyOutcome::NothingListed);
  EXPECT_EQ(Apply({0}, ApplyAction::None), ApplyOutcome::NoActionChosen);
  EXPECT_EQ(Lines(), before);
  EXPECT_TRUE(document_.notices.empty());
}

TEST_F(ApplyToLinesTest, ReplaceRewritesListedLinesOnlyInOneBatch) {
  EXPECT_EQ(Apply({0, 1, 2}, ApplyAction::Replace), ApplyOutcome::Applied);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Reach = ((500) * Metre)", u"Other = 500",
                                                  u"Reach = ((40) * Metre)", u"Range = 1e5000",
                                                  u"Range = 3", u"Range = 0"}));
  EXPECT_EQ(document_.notices, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(ApplyToLinesTest, MultiplyTwiceMultipliesTwice) {
  EXPECT_EQ(Apply({0, 1, 2, 4}, ApplyAction::Multiply), ApplyOutcome::Applied);
  EXPECT_EQ(Apply({0, 1, 2, 4}, ApplyAction::Multiply), ApplyOutcome::Applied);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Range = ((125) * Metre)", u"Other = 500",
                                                  u"Range = ((10) * Metre)", u"Range = 1e5000",
                                                  u"Range = 0.75", u"Range = 0"}));
}

TEST_F(ApplyToLinesTest, ChangedSearchTextLeavesLinesWithoutItAlone) {
  texts_.searchText = u"Other";
  Apply({0, 1}, ApplyAction::Multiply);
  texts_.searchText = u"Missing";
  Apply({0, 1}, ApplyAction::Replace);
  EXPECT_EQ(document_.Get(0), u"Range = ((500) * Metre)");
  EXPECT_EQ(document_.Get(1), u"Other = 250");
}

TEST_F(ApplyToLinesTest, FailureEndsTheRunAndKeepsEarlierLinesRewritten) {
  EXPECT_THROW(Apply({0, 3, 4}, ApplyAction::Multiply), EOverflow);
  EXPECT_EQ(document_.Get(0), u"Range = ((250) * Metre)");
  EXPECT_EQ(document_.Get(3), u"Range = 1e5000");
  EXPECT_EQ(document_.Get(4), u"Range = 3");
  EXPECT_EQ(document_.notices, (std::vector<std::string>{"begin", "end"}));
}

}  // namespace
}  // namespace vyx::testing
