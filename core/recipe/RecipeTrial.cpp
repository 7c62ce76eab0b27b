#include "RecipeTrial.h"

#include "DecimalText.h"
#include "TrialLineDocument.h"

namespace vyx {
namespace {

std::string Lines(int count) {
  return DecimalText(count) + (count == 1 ? " line" : " lines");
}

}  // namespace

RecipeTrial TryRecipe(const LineDocument& document, Recipe recipe) {
  RecipeTrial trial;
  trial.revision = document.Revision();
  TrialLineDocument tried(document);
  trial.outcome = RunRecipeSteps(tried, recipe, true);
  for (const auto& [line, changed] : tried.Changed()) {
    trial.finalLines.push_back({line, changed.text});
  }
  if (!trial.outcome.failure) {
    for (std::size_t index = 0; index < recipe.steps.size(); ++index) {
      const int found = trial.outcome.steps[index].found;
      if (found < recipe.steps[index].expect) {
        trial.unmet.push_back(ExpectationText(recipe.steps[index], index, found));
      }
    }
  }
  trial.recipe = std::move(recipe);
  return trial;
}

void CarryOutTrial(LineDocument& document, const RecipeTrial& trial) {
  if (!trial.CanCarryOut()) {
    return;
  }
  UpdateBracket bracket(document);
  for (const RecipeTrial::FinalLine& line : trial.finalLines) {
    document.Put(line.line, line.text);
  }
}

std::vector<std::string> TrialCounts(const RecipeTrial& trial) {
  std::vector<std::string> counts;
  for (std::size_t index = 0; index < trial.recipe.steps.size(); ++index) {
    const StepCounts& step = trial.outcome.steps[index];
    counts.push_back(StepLabel(trial.recipe.steps[index], index) + ": " + Lines(step.found) +
                     " found, " + DecimalText(step.changed) + " changed");
  }
  return counts;
}

}  // namespace vyx
