#include "RecipeTrial.h"

#include "DecimalText.h"
#include "FailureText.h"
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

std::vector<std::string> TrialSummary(const RecipeTrial& trial) {
  const std::size_t edits = trial.outcome.edits.size();
  std::vector<std::string> summary{
      DecimalText(static_cast<long long>(edits)) + (edits == 1 ? " change on " : " changes on ") +
      Lines(static_cast<int>(trial.finalLines.size())) +
      (trial.outcome.failure ? " before the failure" : ", no failure")};
  for (std::size_t index = 0; index < trial.recipe.steps.size(); ++index) {
    const StepCounts& step = trial.outcome.steps[index];
    summary.push_back(StepLabel(trial.recipe.steps[index], index) + ": " + Lines(step.found) +
                      " found, " + DecimalText(step.changed) + " changed");
  }
  summary.insert(summary.end(), trial.unmet.begin(), trial.unmet.end());
  if (const std::optional<StepFailure>& failure = trial.outcome.failure) {
    summary.push_back(StepLabel(trial.recipe.steps[failure->step], failure->step) +
                      " fails at line " + DecimalText(failure->line + 1) + ": " +
                      AppendFullStop(failure->message));
  }
  return summary;
}

}  // namespace vyx
