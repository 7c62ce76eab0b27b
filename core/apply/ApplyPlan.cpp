#include "ApplyPlan.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

#include "DecimalText.h"
#include "Exception.h"
#include "FloatingPoint.h"
#include "NumberAfterSearch.h"
#include "NumberReader.h"

namespace vyx {
namespace {

bool StrictlyAscending(const std::vector<int>& lines) {
  return std::adjacent_find(lines.begin(), lines.end(), std::greater_equal<int>()) == lines.end();
}

// A line's text as Apply would find it: rewritten by an earlier entry of the same plan, or as
// the document holds it. Locate lists each line once, so the earlier rewrites are looked up only
// for a list that repeats a line.
class LinesAsPlanned {
 public:
  LinesAsPlanned(const LineDocument& document, const std::vector<int>& lines)
      : document_(document), repeats_(!StrictlyAscending(lines)) {}

  // The text of the line of the next entry, which will be planned[planned.size()].
  SharedText Before(int line, const std::vector<PlannedLine>& planned) {
    if (repeats_) {
      const auto [earlier, first] = latest_.try_emplace(line, planned.size());
      if (!first) {
        const std::size_t index = std::exchange(earlier->second, planned.size());
        return SharedText(std::make_shared<const std::u16string>(planned[index].After()));
      }
    }
    return SharedText(document_.Share(line));
  }

 private:
  const LineDocument& document_;
  bool repeats_;
  std::unordered_map<int, std::size_t> latest_;
};

}  // namespace

ApplyPlan PlanApply(const LineDocument& document, ApplyInputs inputs) {
  ApplyPlan plan;
  plan.revision = document.Revision();
  plan.inputs = std::move(inputs);
  const ApplyInputs& in = plan.inputs;
  if (in.lines.empty()) {
    plan.outcome = ApplyOutcome::NothingListed;
    return plan;
  }
  if (in.action == ApplyAction::None) {
    plan.outcome = ApplyOutcome::NoActionChosen;
    return plan;
  }
  plan.outcome = ApplyOutcome::Applied;
  plan.lines.reserve(in.lines.size());
  const long double factor =
      in.action == ApplyAction::Multiply ? ReadMultiplier(in.texts.multiplyVal) : 0;
  LinesAsPlanned lines(document, in.lines);
  for (const int line : in.lines) {
    SharedText before = lines.Before(line, plan.lines);
    PlannedLine& entry = plan.lines.emplace_back();
    entry.line = line;
    entry.before = std::move(before);
    if (plan.failedEntry) {
      entry.fate = LineFate::NotReached;
      continue;
    }
    try {
      LineApplied applied = ApplyToLineText(entry.before.View(), in.action, in.texts, factor);
      entry.change = std::move(applied.change);
      entry.putBack = applied.putBack;
    } catch (const Exception& failure) {
      entry.fate = LineFate::Fails;
      plan.failedEntry = plan.lines.size() - 1;
      plan.failureMessage = failure.Message();
      plan.failure = std::current_exception();
      // The failure is not shown now, so nothing else resets the flags it left.
      SetFloatingPointEnvironment();
      continue;
    }
    if (in.action == ApplyAction::Multiply &&
        HasNoNumberAfter(entry.before.View(), in.texts.searchText)) {
      entry.noNumber = true;
      ++plan.noNumber;
    }
    if (LeavesAsItWas(entry.before.View(), entry.change)) {
      entry.change = {};
      entry.fate = LineFate::Unchanged;
      ++plan.unchanged;
    } else {
      entry.fate = LineFate::Changes;
      ++plan.changing;
    }
  }
  return plan;
}

ApplyOutcome CarryOut(LineDocument& document, const ApplyPlan& plan) {
  if (plan.outcome != ApplyOutcome::Applied) {
    return plan.outcome;
  }
  UpdateBracket bracket(document);
  for (const PlannedLine& entry : plan.lines) {
    if (entry.fate == LineFate::Fails) {
      std::rethrow_exception(plan.failure);
    }
    if (entry.putBack) {
      document.PutChange(entry.line, entry.before.View(), entry.change);
    }
  }
  return ApplyOutcome::Applied;
}

std::string PlanSummary(const ApplyPlan& plan) {
  std::string summary =
      DecimalText(plan.changing) + " lines change, " + DecimalText(plan.unchanged) + " unchanged, ";
  if (plan.failedEntry) {
    summary += "failure at line " + DecimalText(plan.lines[*plan.failedEntry].line + 1);
  } else {
    summary += "no failure";
  }
  if (plan.noNumber > 0) {
    summary += ", " + DecimalText(plan.noNumber) + " with no number after the search text";
  }
  return summary;
}

}  // namespace vyx
