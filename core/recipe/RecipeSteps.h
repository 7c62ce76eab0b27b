#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "LineDocument.h"
#include "Recipe.h"

namespace vyx {

// What one step did in one document: the lines Locate found, and those its action rewrote to
// a different text.
struct StepCounts {
  int found = 0;
  int changed = 0;
};

// A line that a step rewrote: its text before and after that step, and where they differ.
struct StepEdit {
  std::size_t step = 0;
  int line = 0;
  std::u16string before;
  std::u16string after;
  LineChange change;
};

// The failure that ended a run of the steps: at which step and line, and what.
struct StepFailure {
  std::size_t step = 0;
  int line = 0;
  std::string message;         // the failure's own message, such as "Floating point overflow"
  std::exception_ptr failure;  // what was thrown, or nothing for a failure found by the run
};

struct RecipeOnDocument {
  std::vector<StepCounts> steps;  // one per step of the recipe, also after a failure
  // Every rewrite in the order made, when asked for (a preview, a diff); else empty.
  std::vector<StepEdit> edits;
  int firstChangedLine = -1;  // the lowest line any step rewrote, or -1
  std::optional<StepFailure> failure;

  bool Changed() const { return firstChangedLine >= 0; }
};

// Runs the recipe's steps on the document in order, each a Locate with the step's texts and its
// action on every line found, so that each step sees what the steps before it left. Replace and
// multiply are the window's Apply rules (ApplyToLineText); the number rules are
// NumberRuleChange's. Only lines whose text changes are put back, all inside one update bracket.
// A failure (a floating-point failure of a number action, a block that ends at its closing
// bracket but is not closed, which would hide every block after it) ends the run where it
// stands and is
// written down, not thrown: the lines before it stay rewritten, so the caller decides whether
// to keep them. The recipe must have no RecipeProblems.
RecipeOnDocument RunRecipeSteps(LineDocument& document, const Recipe& recipe, bool keepEdits);

// A step that found fewer lines than it expects, for the user: "step 2 "Tags" found 0 lines,
// fewer than the 1 it expects".
std::string ExpectationText(const RecipeStep& step, std::size_t index, long long found);

}  // namespace vyx
