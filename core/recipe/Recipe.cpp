#include "Recipe.h"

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

}  // namespace vyx
