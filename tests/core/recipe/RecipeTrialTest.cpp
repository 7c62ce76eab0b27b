#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FloatingPoint.h"
#include "RecipeTrial.h"
#include "RecordingDocument.h"

namespace vyx::testing {
namespace {

RecipeStep Step(std::u16string name, std::u16string search, StepAction action,
                std::u16string text) {
  RecipeStep step;
  step.name = std::move(name);
  step.start = u"export";
  step.end = u")";
  step.search = std::move(search);
  step.action = action;
  step.actionText = std::move(text);
  return step;
}

std::vector<std::u16string> Lines(const LineDocument& document) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < document.Count(); ++i) {
    lines.push_back(document.Get(i));
  }
  return lines;
}

class RecipeTrialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    for (const char16_t* line : {u"export A is TUnit", u"(", u"  Cost = 35", u"  Range = 2", u")",
                                 u"export B is TUnit", u"(", u"  Cost = 5", u")"}) {
      document_.Put(document_.Count(), line);
    }
    document_.notices.clear();
  }

  RecordingDocument document_;
};

TEST_F(RecipeTrialTest, ShowsWhatTheRunWouldDoAndCarriesOutExactlyThatInOneBatch) {
  Recipe recipe;
  recipe.steps = {Step(u"cost", u"Cost = ", StepAction::Multiply, u"2"),
                  Step(u"", u"Cost = 70", StepAction::Replace, u"Cost = 71"),
                  Step(u"range", u"Range = ", StepAction::Add, u"1"),
                  Step(u"tags", u"Tag = ", StepAction::Set, u"1")};
  const std::vector<std::u16string> before = Lines(document_);
  const RecipeTrial trial = TryRecipe(document_, recipe);
  EXPECT_EQ(Lines(document_), before);
  EXPECT_TRUE(document_.notices.empty());
  EXPECT_TRUE(trial.StillHolds(document_, recipe));
  ASSERT_TRUE(trial.CanCarryOut());

  // Each changed line once, with the text the last step left; every rewrite of every step.
  ASSERT_EQ(trial.finalLines.size(), 3u);
  EXPECT_EQ(trial.finalLines[0].line, 2);
  EXPECT_EQ(trial.finalLines[0].text, u"  Cost = 71");
  EXPECT_EQ(trial.finalLines[1].text, u"  Range = 3");
  EXPECT_EQ(trial.finalLines[2].text, u"  Cost = 10");
  ASSERT_EQ(trial.outcome.edits.size(), 4u);
  EXPECT_EQ(trial.outcome.edits[2].step, 1u);
  EXPECT_EQ(trial.outcome.edits[2].before, u"  Cost = 70");
  EXPECT_EQ(trial.outcome.edits[2].change, (LineChange{2, 9, u"Cost = 71"}));
  EXPECT_EQ(TrialSummary(trial),
            (std::vector<std::string>{
                "4 changes on 3 lines, no failure", "step 1 \"cost\": 2 lines found, 2 changed",
                "step 2: 1 line found, 1 changed", "step 3 \"range\": 1 line found, 1 changed",
                "step 4 \"tags\": 0 lines found, 0 changed",
                "step 4 \"tags\" found 0 lines, fewer than the 1 it expects"}));

  Recipe changed = recipe;
  changed.steps[2].actionText = u"2";
  EXPECT_FALSE(trial.StillHolds(document_, changed));
  changed = recipe;
  changed.sourceText = "written somewhere";  // where a recipe was written is no change of it
  EXPECT_TRUE(trial.StillHolds(document_, changed));

  CarryOutTrial(document_, trial);
  EXPECT_EQ(document_.notices, (std::vector<std::string>{"begin", "end"}));
  EXPECT_FALSE(trial.StillHolds(document_, recipe));
  std::vector<std::u16string> expected = before;
  expected[2] = u"  Cost = 71";
  expected[3] = u"  Range = 3";
  expected[7] = u"  Cost = 10";
  EXPECT_EQ(Lines(document_), expected);
}

// A failure ends a run where it stands: the recipe is not carried out in part.
TEST_F(RecipeTrialTest, ARecipeThatFailsIsNotCarriedOut) {
  Recipe recipe;
  recipe.steps = {Step(u"", u"Cost = ", StepAction::Add, u"1"),
                  Step(u"", u"Range = ", StepAction::Multiply, u"1e4932")};
  const RecipeTrial trial = TryRecipe(document_, recipe);
  ASSERT_TRUE(trial.outcome.failure.has_value());
  EXPECT_EQ(trial.outcome.failure->step, 1u);
  EXPECT_EQ(trial.outcome.failure->line, 3);
  EXPECT_FALSE(trial.CanCarryOut());
  EXPECT_EQ(
      TrialSummary(trial),
      (std::vector<std::string>{
          "2 changes on 2 lines before the failure", "step 1: 2 lines found, 2 changed",
          "step 2: 1 line found, 0 changed", "step 2 fails at line 4: Floating point overflow."}));
  const std::vector<std::u16string> before = Lines(document_);
  CarryOutTrial(document_, trial);
  EXPECT_EQ(Lines(document_), before);
  EXPECT_TRUE(document_.notices.empty());
}

}  // namespace
}  // namespace vyx::testing
