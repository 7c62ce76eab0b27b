#include "RecipeSteps.h"

#include <algorithm>

#include "ApplyRules.h"
#include "DecimalText.h"
#include "Exception.h"
#include "FloatingPoint.h"
#include "LocateSink.h"
#include "NumberReader.h"
#include "NumberRules.h"

namespace vyx {
namespace {

class FoundLines final : public LocateSink {
 public:
  void Found(int line) override { lines.push_back(line); }
  std::vector<int> lines;
};

// A step's action, made ready once for all its lines.
class LineRule {
 public:
  explicit LineRule(const RecipeStep& step) : search_(step.search) {
    switch (step.action) {
      case StepAction::Replace:
        apply_ = {step.search, step.actionText, u""};
        break;
      case StepAction::Multiply:
        apply_ = {step.search, u"", step.actionText};
        factor_ = ReadMultiplier(step.actionText);
        break;
      case StepAction::Add:
      case StepAction::Set:
      case StepAction::AtLeast:
      case StepAction::AtMost:
        rule_ = NumberRuleOf(step.action);
        operand_ = {step.actionText, ReadMultiplier(step.actionText)};
        break;
    }
    action_ = step.action;
  }

  // The change for the line, or nothing when it stays as it is.
  std::optional<LineChange> Change(std::u16string_view line) const {
    if (action_ == StepAction::Replace || action_ == StepAction::Multiply) {
      LineApplied applied = ApplyToLineText(
          line, action_ == StepAction::Replace ? ApplyAction::Replace : ApplyAction::Multiply,
          apply_, factor_);
      if (!applied.putBack) {
        return std::nullopt;
      }
      return std::move(applied.change);
    }
    return NumberRuleChange(line, search_, rule_, operand_);
  }

 private:
  static NumberRule NumberRuleOf(StepAction action) {
    switch (action) {
      case StepAction::Add:
        return NumberRule::Add;
      case StepAction::Set:
        return NumberRule::Set;
      case StepAction::AtLeast:
        return NumberRule::AtLeast;
      default:
        return NumberRule::AtMost;
    }
  }

  std::u16string search_;
  StepAction action_ = StepAction::Replace;
  ApplyTexts apply_;
  long double factor_ = 0;
  NumberRule rule_ = NumberRule::Add;
  NumberOperand operand_;
};

std::string UnclosedText(const UnclosedBlock& block) {
  std::string text = "the block that starts on this line is not closed";
  if (block.mismatchLine >= 0) {
    text += ": line " + DecimalText(static_cast<long long>(block.mismatchLine) + 1) + " has ";
    text += block.metCloser;
    text += " where ";
    text += block.expectedCloser;
    text += " was expected";
  }
  return text;
}

}  // namespace

RecipeOnDocument RunRecipeSteps(LineDocument& document, const Recipe& recipe, bool keepEdits) {
  RecipeOnDocument result;
  result.steps.resize(recipe.steps.size());
  UpdateBracket bracket(document);
  std::u16string scratch;
  for (std::size_t index = 0; index < recipe.steps.size(); ++index) {
    const RecipeStep& step = recipe.steps[index];
    FoundLines found;
    const LocateOutcome located = LocateBlocks(document, step.Locate(), found);
    StepCounts& counts = result.steps[index];
    counts.found = static_cast<int>(found.lines.size());
    if (located.unclosed) {
      // The walk stopped there, so the step would pass over every block after it unseen.
      result.failure =
          StepFailure{index, located.unclosed->start, UnclosedText(*located.unclosed), nullptr};
      return result;
    }
    const LineRule rule(step);
    for (const int line : found.lines) {
      const std::u16string_view now = document.Read(line, scratch);
      std::optional<LineChange> change;
      try {
        change = rule.Change(now);
      } catch (const Exception& failure) {
        result.failure = StepFailure{index, line, failure.Message(), std::current_exception()};
        // Nobody shows this failure now, so nothing else resets the flags it left.
        SetFloatingPointEnvironment();
        return result;
      }
      if (!change || LeavesAsItWas(now, *change)) {
        continue;
      }
      if (keepEdits) {
        StepEdit& edit = result.edits.emplace_back();
        edit.step = index;
        edit.line = line;
        edit.before = now;
        edit.after = Spliced(now, *change);
        edit.change = *change;
      }
      document.PutChange(line, now, *change);
      ++counts.changed;
      if (result.firstChangedLine < 0 || line < result.firstChangedLine) {
        result.firstChangedLine = line;
      }
    }
  }
  return result;
}

std::string ExpectationText(const RecipeStep& step, std::size_t index, long long found) {
  return StepLabel(step, index) + " found " + DecimalText(found) +
         (found == 1 ? " line" : " lines") + ", fewer than the " + DecimalText(step.expect) +
         " it expects";
}

}  // namespace vyx
