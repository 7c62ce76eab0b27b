#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplyPlan.h"
#include "Exception.h"
#include "FloatingPoint.h"
#include "RangeLinesTest.h"

namespace vyx::testing {
namespace {

class ApplyPlanTest : public RangeLinesTest {
 protected:
  ApplyInputs Inputs(std::vector<int> lines, ApplyAction action) {
    return {std::move(lines), action, texts_};
  }
};

TEST_F(ApplyPlanTest, MultiplyPlanShowsEachFateAndTheChangedNumber) {
  const auto before = Lines();
  const std::uint64_t revision = document_.Revision();
  const ApplyPlan plan = PlanApply(document_, Inputs({0, 1, 5, 3, 4}, ApplyAction::Multiply));

  // Planning leaves the document as it was.
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(document_.Revision(), revision);
  EXPECT_TRUE(document_.notices.empty());

  struct Expected {
    int line;
    LineFate fate;
    LineChange change;
    bool putBack;
  };
  const Expected expected[] = {
      {0, LineFate::Changes, {10, 3, u"250"}, true},
      {1, LineFate::Unchanged, {}, false},  // no search text: not even put back
      {5, LineFate::Unchanged, {}, true},   // 0 times 0.5 is 0: put back unchanged
      {3, LineFate::Fails, {}, false},
      {4, LineFate::NotReached, {}, false},
  };
  ASSERT_EQ(plan.lines.size(), std::size(expected));
  for (std::size_t i = 0; i < plan.lines.size(); ++i) {
    SCOPED_TRACE(i);
    const PlannedLine& entry = plan.lines[i];
    EXPECT_EQ(entry.line, expected[i].line);
    EXPECT_EQ(entry.before, before[static_cast<std::size_t>(entry.line)]);
    EXPECT_EQ(entry.fate, expected[i].fate);
    EXPECT_EQ(entry.change, expected[i].change);
    EXPECT_EQ(entry.putBack, expected[i].putBack);
  }
  EXPECT_EQ(plan.lines[0].After(), u"Range = ((250) * Metre)");
  EXPECT_EQ(plan.failedEntry, 3u);
  EXPECT_EQ(plan.failureMessage, "Floating point overflow");
  EXPECT_EQ(PlanSummary(plan), "1 lines change, 2 unchanged, failure at line 4");
}

TEST_F(ApplyPlanTest, CarryingOutStopsAtThePlannedFailureWithItsFailure) {
  const ApplyPlan plan = PlanApply(document_, Inputs({0, 2, 3, 4}, ApplyAction::Multiply));
  EXPECT_THROW(CarryOut(document_, plan), EOverflow);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Range = ((250) * Metre)", u"Other = 500",
                                                  u"Range = ((20) * Metre)", u"Range = 1e5000",
                                                  u"Range = 3", u"Range = 0"}));
  EXPECT_EQ(document_.notices, (std::vector<std::string>{"begin", "end"}));
  // The flags the planned failure raised were reset: the next multiply works.
  const ApplyPlan next = PlanApply(document_, Inputs({4}, ApplyAction::Multiply));
  EXPECT_EQ(next.lines[0].After(), u"Range = 1.5");
}

TEST_F(ApplyPlanTest, AMultiplyWithNoNumberAfterTheSearchTextIsMarkedAndCounted) {
  document_.Put(1, u"Range = 'long'");
  document_.Put(5, u"Range");
  // Line 3's overflow ends the plan: the no-number line after it is not reached, not counted.
  document_.Put(4, u"Range = far");
  const ApplyPlan plan = PlanApply(document_, Inputs({0, 1, 5, 3, 4}, ApplyAction::Multiply));
  const bool marked[] = {false, true, true, false, false};
  for (std::size_t i = 0; i < plan.lines.size(); ++i) {
    EXPECT_EQ(plan.lines[i].noNumber, marked[i]) << i;
  }
  EXPECT_EQ(plan.lines[1].After(), u"Range0= 'long'");
  EXPECT_EQ(plan.lines[2].After(), u"Range0");
  EXPECT_EQ(plan.noNumber, 2);
  EXPECT_EQ(PlanSummary(plan),
            "3 lines change, 0 unchanged, failure at line 4, 2 with no number after the search "
            "text");
  // A replace reads no number.
  EXPECT_EQ(PlanApply(document_, Inputs({1, 5}, ApplyAction::Replace)).noNumber, 0);
}

TEST_F(ApplyPlanTest, ReplaceMarksFromTheFirstToTheLastOccurrence) {
  document_.Put(0, u"Range Range x Range");
  const ApplyPlan plan = PlanApply(document_, Inputs({0, 1}, ApplyAction::Replace));
  EXPECT_EQ(plan.lines[0].change, (LineChange{0, 19, u"Reach Reach x Reach"}));
  EXPECT_EQ(plan.lines[1].fate, LineFate::Unchanged);
  EXPECT_TRUE(plan.lines[1].putBack);
  EXPECT_EQ(PlanSummary(plan), "1 lines change, 1 unchanged, no failure");
}

TEST_F(ApplyPlanTest, ALineListedTwiceIsPlannedAsTheFirstRewriteLeavesIt) {
  const ApplyPlan plan = PlanApply(document_, Inputs({2, 0, 2}, ApplyAction::Multiply));
  EXPECT_EQ(plan.lines[2].before, u"Range = ((20) * Metre)");
  EXPECT_EQ(plan.lines[2].After(), u"Range = ((10) * Metre)");
  CarryOut(document_, plan);
  EXPECT_EQ(document_.Get(2), u"Range = ((10) * Metre)");
}

TEST_F(ApplyPlanTest, NothingListedOrNoActionPlansNothingAndCarriesOutNothing) {
  for (const ApplyInputs& inputs :
       {Inputs({}, ApplyAction::Multiply), Inputs({0}, ApplyAction::None)}) {
    const ApplyPlan plan = PlanApply(document_, inputs);
    EXPECT_TRUE(plan.lines.empty());
    EXPECT_EQ(CarryOut(document_, plan), plan.outcome);
  }
  EXPECT_TRUE(document_.notices.empty());
}

TEST_F(ApplyPlanTest, APlanHoldsOnlyForTheSameInputsAndAnUnchangedDocument) {
  const ApplyInputs inputs = Inputs({0, 2}, ApplyAction::Multiply);
  const ApplyPlan plan = PlanApply(document_, inputs);
  EXPECT_TRUE(plan.StillHolds(document_, inputs));

  ApplyInputs other = inputs;
  other.texts.multiplyVal = u"0.25";
  EXPECT_FALSE(plan.StillHolds(document_, other));
  other = inputs;
  other.action = ApplyAction::Replace;
  EXPECT_FALSE(plan.StillHolds(document_, other));
  other = inputs;
  other.lines = {0};
  EXPECT_FALSE(plan.StillHolds(document_, other));

  // Any change counts, also one that puts back the same text.
  document_.Put(5, document_.Get(5));
  EXPECT_FALSE(plan.StillHolds(document_, inputs));
  const ApplyPlan again = PlanApply(document_, inputs);
  document_.Clear();
  EXPECT_FALSE(again.StillHolds(document_, inputs));
}

}  // namespace
}  // namespace vyx::testing
