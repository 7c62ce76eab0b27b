#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LineDocument.h"
#include "Recipe.h"
#include "RecipeSteps.h"

namespace vyx {

// A recipe tried on a document without changing it: what each step would do, line by line, and
// the text each changed line would end with, so that it can be shown first and then done exactly
// as shown.
struct RecipeTrial {
  Recipe recipe;               // as tried
  std::uint64_t revision = 0;  // of the document tried
  RecipeOnDocument outcome;    // with every rewrite, in the order made
  struct FinalLine {
    int line = 0;
    std::u16string text;
  };
  std::vector<FinalLine> finalLines;  // each changed line once, in line order
  // The steps that found fewer lines than they expect, for the user (ExpectationText).
  std::vector<std::string> unmet;

  // A failure stops a run where it stands, so a recipe that fails is not carried out in part.
  bool CanCarryOut() const { return !outcome.failure && !finalLines.empty(); }
  // Whether carrying it out still does what it showed: the same recipe on the document as tried.
  bool StillHolds(const LineDocument& document, const Recipe& current) const {
    return revision == document.Revision() && SaySame(recipe, current);
  }
};

// Runs the recipe's steps on a trial of the document (TrialLineDocument): the one run of the
// steps, with nothing of the document changed. The recipe must have no RecipeProblems.
RecipeTrial TryRecipe(const LineDocument& document, Recipe recipe);

// Puts the trial's final lines into the document inside one update bracket, which the window's
// editor keeps as one step of its undo history. The caller makes sure that the trial still holds;
// one that cannot be carried out changes nothing.
void CarryOutTrial(LineDocument& document, const RecipeTrial& trial);

// What the trial found, for the user, one line each: the rewrites and the lines they change
// ("14 changes on 12 lines, no failure"), then per step what it found and changed ("step 1 "SMG
// range": 12 lines found, 12 changed"), the expectations not met, and the failure.
std::vector<std::string> TrialSummary(const RecipeTrial& trial);

}  // namespace vyx
