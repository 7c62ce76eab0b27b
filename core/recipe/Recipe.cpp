#include "Recipe.h"

#include <algorithm>

#include "DecimalText.h"
#include "Utf8.h"

namespace vyx {

std::string_view ActionKey(StepAction action) {
  switch (action) {
    case StepAction::Replace:
      return "replace";
    case StepAction::Multiply:
      return "multiply";
    case StepAction::Add:
      return "add";
    case StepAction::Set:
      return "set";
    case StepAction::AtLeast:
      return "at_least";
    case StepAction::AtMost:
      return "at_most";
  }
  return "replace";
}

bool TakesNumber(StepAction action) {
  return action != StepAction::Replace;
}

LocateTexts RecipeStep::Locate() const {
  LocateTexts texts{start, inside, end, search};
  texts.endAtBracket = endAtBracket;
  return texts;
}

const KeySource* RecipeStep::Key(std::string_view key) const {
  for (const KeySource& source : keys) {
    if (source.key == key) {
      return &source;
    }
  }
  return nullptr;
}

std::string StepLabel(const RecipeStep& step, std::size_t index) {
  std::string label = "step " + DecimalText(static_cast<long long>(index) + 1);
  if (!step.name.empty()) {
    label += " \"";
    AppendUtf8(step.name, label);
    label += '"';
  }
  return label;
}

bool SaySame(const RecipeStep& a, const RecipeStep& b) {
  return a.name == b.name && a.start == b.start && a.inside == b.inside && a.end == b.end &&
         a.endAtBracket == b.endAtBracket && a.search == b.search && a.action == b.action &&
         a.actionText == b.actionText && a.expect == b.expect;
}

bool SaySame(const Recipe& a, const Recipe& b) {
  return a.files == b.files &&
         std::equal(a.steps.begin(), a.steps.end(), b.steps.begin(), b.steps.end(),
                    [](const RecipeStep& x, const RecipeStep& y) { return SaySame(x, y); });
}

}  // namespace vyx
