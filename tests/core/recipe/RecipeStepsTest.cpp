#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FloatingPoint.h"
#include "MemoryLineDocument.h"
#include "RecipeProblems.h"
#include "RecipeSteps.h"
#include "TrialLineDocument.h"

namespace vyx::testing {
namespace {

RecipeStep Step(std::u16string search, StepAction action, std::u16string text) {
  RecipeStep step;
  step.start = u"export";
  step.end = u")";
  step.search = std::move(search);
  step.action = action;
  step.actionText = std::move(text);
  return step;
}

class RecipeStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    for (const char16_t* line :
         {u"export A is TUnit", u"(", u"  Cost = 35", u"  Range = -1.0", u"  Tag = \"Old\"", u")",
          u"outside: Cost = 99", u"export B is TUnit", u"(", u"  Cost = 5.50", u")"}) {
      document_.Put(document_.Count(), line);
    }
  }

  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    for (int i = 0; i < document_.Count(); ++i) {
      lines.push_back(document_.Get(i));
    }
    return lines;
  }

  MemoryLineDocument document_;
};

TEST_F(RecipeStepsTest, EachStepSeesWhatTheStepsBeforeItLeft) {
  Recipe recipe;
  recipe.steps = {Step(u"Cost = ", StepAction::Multiply, u"2"),       // 70 and 11
                  Step(u"Cost = ", StepAction::AtMost, u"50"),        // 70 goes to 50
                  Step(u"Range = ", StepAction::Add, u"1"),           // -1.0 + 1 is 0
                  Step(u"\"Old\"", StepAction::Replace, u"\"New\""),  //
                  Step(u"\"New\"", StepAction::Set, u"7")};           // no number: unchanged
  ASSERT_EQ(RecipeProblems(recipe), std::vector<RecipeProblem>{});
  const RecipeOnDocument done = RunRecipeSteps(document_, recipe, true);
  EXPECT_FALSE(done.failure.has_value());
  EXPECT_EQ(Lines(),
            (std::vector<std::u16string>{u"export A is TUnit", u"(", u"  Cost = 50", u"  Range = 0",
                                         u"  Tag = \"New\"", u")", u"outside: Cost = 99",
                                         u"export B is TUnit", u"(", u"  Cost = 11", u")"}));
  ASSERT_EQ(done.steps.size(), 5u);
  const int counts[5][2] = {{2, 2}, {2, 1}, {1, 1}, {1, 1}, {1, 0}};
  for (std::size_t step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(done.steps[step].found, counts[step][0]);
    EXPECT_EQ(done.steps[step].changed, counts[step][1]);
  }
  EXPECT_EQ(done.firstChangedLine, 2);
  // Every rewrite in order, with the text that step found and left.
  ASSERT_EQ(done.edits.size(), 5u);
  EXPECT_EQ(done.edits[2].step, 1u);
  EXPECT_EQ(done.edits[2].line, 2);
  EXPECT_EQ(done.edits[2].before, u"  Cost = 70");
  EXPECT_EQ(done.edits[2].after, u"  Cost = 50");
}

// The window's preview runs the steps on a trial of the loaded document: it must show exactly
// what the run on the document then does, and leave the document as it was.
TEST_F(RecipeStepsTest, OnATrialTheStepsDoWhatTheyDoOnTheDocumentWhichStaysAsItWas) {
  Recipe recipe;
  recipe.steps = {Step(u"Cost = ", StepAction::Multiply, u"2"),
                  Step(u"Cost = 1", StepAction::Replace, u"Cost = 2"),   // 11 becomes 21
                  Step(u"Cost = 70", StepAction::Replace, u"Cost = 3"),  // a line step 1 changed
                  Step(u"Cost = 11", StepAction::Set, u"9"),             // one no longer there
                  Step(u"Range = ", StepAction::Add, u"1")};
  const std::vector<std::u16string> before = Lines();
  const std::uint64_t revision = document_.Revision();
  TrialLineDocument trial(document_);
  const RecipeOnDocument tried = RunRecipeSteps(trial, recipe, true);
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(document_.Revision(), revision);

  const RecipeOnDocument done = RunRecipeSteps(document_, recipe, true);
  std::vector<std::u16string> triedLines;
  for (int i = 0; i < trial.Count(); ++i) {
    triedLines.push_back(trial.Get(i));
  }
  EXPECT_EQ(triedLines, Lines());
  EXPECT_EQ(Lines()[2], u"  Cost = 3");
  EXPECT_EQ(Lines()[9], u"  Cost = 21");
  EXPECT_EQ(tried.steps[3].found, 0);
  ASSERT_EQ(tried.edits.size(), done.edits.size());
  for (std::size_t i = 0; i < done.edits.size(); ++i) {
    EXPECT_EQ(tried.edits[i].line, done.edits[i].line);
    EXPECT_EQ(tried.edits[i].after, done.edits[i].after);
  }
  for (std::size_t step = 0; step < recipe.steps.size(); ++step) {
    EXPECT_EQ(tried.steps[step].found, done.steps[step].found);
    EXPECT_EQ(tried.steps[step].changed, done.steps[step].changed);
  }
}

TEST_F(RecipeStepsTest, ALimitThatHoldsChangesNothing) {
  Recipe recipe;
  recipe.steps = {Step(u"Cost = ", StepAction::AtLeast, u"1")};
  const std::vector<std::u16string> before = Lines();
  const std::uint64_t revision = document_.Revision();
  const RecipeOnDocument done = RunRecipeSteps(document_, recipe, false);
  EXPECT_EQ(Lines(), before);  // 5.50 keeps its characters
  EXPECT_FALSE(done.Changed());
  EXPECT_EQ(done.steps[0].found, 2);
  EXPECT_EQ(done.steps[0].changed, 0);
  EXPECT_EQ(document_.Revision(), revision);  // nothing was even put back
}

TEST_F(RecipeStepsTest, AFailureEndsTheRunAtItsStepAndLine) {
  document_.Put(9, u"  Cost = 1e4000");
  Recipe recipe;
  recipe.steps = {Step(u"Range = ", StepAction::Set, u"3"),
                  Step(u"Cost = ", StepAction::Multiply, u"1e1000"),
                  Step(u"Tag = ", StepAction::Replace, u"T = ")};
  const RecipeOnDocument done = RunRecipeSteps(document_, recipe, false);
  ASSERT_TRUE(done.failure.has_value());
  EXPECT_EQ(done.failure->step, 1u);
  EXPECT_EQ(done.failure->line, 9);
  EXPECT_EQ(done.failure->message, "Floating point overflow");
  EXPECT_EQ(done.steps[1].changed, 1);  // line 2 was multiplied before line 9 failed
  EXPECT_EQ(done.steps[2].found, 0);    // never reached
  EXPECT_EQ(document_.Get(4), u"  Tag = \"Old\"");
}

TEST_F(RecipeStepsTest, BlocksCanEndAtTheirClosingBracket) {
  Recipe recipe;
  RecipeStep step = Step(u"Cost = ", StepAction::Set, u"1");
  step.end.clear();
  step.endAtBracket = true;
  recipe.steps = {step};
  const RecipeOnDocument done = RunRecipeSteps(document_, recipe, false);
  EXPECT_FALSE(done.failure.has_value());
  EXPECT_EQ(done.steps[0].found, 2);
  EXPECT_EQ(document_.Get(2), u"  Cost = 1");
  EXPECT_EQ(document_.Get(6), u"outside: Cost = 99");

  // A block whose bracket never closes would hide what follows it: the run fails there.
  document_.Put(10, u"]");
  const RecipeOnDocument broken = RunRecipeSteps(document_, recipe, false);
  ASSERT_TRUE(broken.failure.has_value());
  EXPECT_EQ(broken.failure->line, 7);
  EXPECT_EQ(broken.failure->message,
            "the block that starts on this line is not closed: line 11 has ] where ) was expected");
}

TEST(RecipeProblems, NamesTheStepAndTheKey) {
  Recipe recipe;
  RecipeStep step = Step(u"Cost", StepAction::Multiply, u"0,5");
  step.name = u"Cost";
  recipe.steps = {step, step};
  recipe.steps[1].endAtBracket = true;
  recipe.steps[1].start.clear();
  const std::vector<RecipeProblem> expected = {
      {0, "multiply", "the multiply text \"0,5\" of step 1 \"Cost\" is not a number"},
      {1, "start", "step 2 \"Cost\" has no start text"},
      {1, "end_at_bracket", "step 2 \"Cost\" has both end and end_at_bracket; give only one"},
      {1, "multiply", "the multiply text \"0,5\" of step 2 \"Cost\" is not a number"},
      {1, "name", "step 2 has the name of step 1, \"Cost\"; each step needs a name of its own"},
  };
  EXPECT_EQ(RecipeProblems(recipe), expected);
}

}  // namespace
}  // namespace vyx::testing
