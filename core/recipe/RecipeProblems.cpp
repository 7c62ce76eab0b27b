#include "RecipeProblems.h"

#include "DecimalText.h"
#include "NumberReader.h"
#include "PathPattern.h"
#include "Utf8.h"

namespace vyx {
namespace {

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

bool HoldsLineBreak(std::u16string_view text) {
  return text.find_first_of(u"\r\n\u2028") != std::u16string_view::npos;
}

struct NamedText {
  const char* key;
  const char* name;  // as messages call it
  const std::u16string RecipeStep::*text;
};

constexpr NamedText kTexts[] = {
    {"name", "name", &RecipeStep::name},
    {"start", "start text", &RecipeStep::start},
    {"inside", "inside text", &RecipeStep::inside},
    {"end", "end text", &RecipeStep::end},
    {"search", "search text", &RecipeStep::search},
};

}  // namespace

std::vector<RecipeProblem> StepProblems(const RecipeStep& step, std::size_t index) {
  std::vector<RecipeProblem> problems;
  const std::string label = StepLabel(step, index);
  const auto add = [&](std::string key, std::string message) {
    problems.push_back({index, std::move(key), std::move(message)});
  };
  // Locate finds nothing without these, which a run would only report as an unmet expectation.
  if (step.start.empty()) {
    add("start", label + " has no start text");
  }
  if (step.search.empty()) {
    add("search", label + " has no search text");
  }
  if (step.endAtBracket && !step.end.empty()) {
    add("end_at_bracket", label + " has both end and end_at_bracket; give only one");
  } else if (!step.endAtBracket && step.end.empty()) {
    add("end", label + " has no end: give end = \"TEXT\" or end_at_bracket = true");
  }
  // No line of a file holds a line break, and a replacement with one would split its line.
  for (const NamedText& text : kTexts) {
    if (HoldsLineBreak(step.*text.text)) {
      add(text.key, "the " + std::string(text.name) + " of " + label +
                        " holds a line break; each text must fit on one line");
    }
  }
  const std::string action(ActionKey(step.action));
  if (HoldsLineBreak(step.actionText)) {
    add(action, "the " + action + " text of " + label +
                    " holds a line break; each text must fit on one line");
  } else if (TakesNumber(step.action) && !IsMultiplierNumber(step.actionText)) {
    // Where the window counts such a factor as 0, a recipe run over many files must not.
    add(action, "the " + action + " text \"" + Utf8(step.actionText) + "\" of " + label +
                    " is not a number");
  }
  if (step.expect < 0) {
    add("expect", "expect of " + label + " is below 0; it is the fewest lines the step must find");
  }
  return problems;
}

std::vector<RecipeProblem> RecipeProblems(const Recipe& recipe) {
  std::vector<RecipeProblem> problems;
  if (recipe.files) {
    if (recipe.files->empty()) {
      problems.push_back({std::nullopt, "files",
                          "the files list is empty; leave it out to take every *.vyx file"});
    }
    for (const std::string& pattern : *recipe.files) {
      if (std::optional<std::string> problem = PathPattern::Problem(pattern)) {
        problems.push_back({std::nullopt, "files", std::move(*problem)});
      }
    }
  }
  if (recipe.steps.empty()) {
    problems.push_back({std::nullopt, "", "the recipe has no steps; add a [[step]] table"});
  }
  for (std::size_t index = 0; index < recipe.steps.size(); ++index) {
    const RecipeStep& step = recipe.steps[index];
    std::vector<RecipeProblem> own = StepProblems(step, index);
    problems.insert(problems.end(), own.begin(), own.end());
    if (step.name.empty()) {
      continue;
    }
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
      if (recipe.steps[earlier].name == step.name) {
        // Messages and the summary name steps by their names, which must tell them apart.
        problems.push_back({index, "name",
                            "step " + DecimalText(static_cast<long long>(index) + 1) +
                                " has the name of step " +
                                DecimalText(static_cast<long long>(earlier) + 1) + ", \"" +
                                Utf8(step.name) + "\"; each step needs a name of its own"});
        break;
      }
    }
  }
  return problems;
}

}  // namespace vyx
