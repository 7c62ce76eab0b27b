#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ApplyRules.h"
#include "LineDocument.h"

namespace vyx {

// Everything Apply reads besides the lines themselves.
struct ApplyInputs {
  std::vector<int> lines;  // the result list's line indexes, in list order
  ApplyAction action = ApplyAction::None;
  ApplyTexts texts;

  bool operator==(const ApplyInputs&) const = default;
};

enum class LineFate {
  Changes,     // Apply rewrites the line to a different text
  Unchanged,   // Apply leaves the text as it is
  Fails,       // the multiply fails here: Apply stops at this entry
  NotReached,  // after the failure: Apply never gets here
};

// A line's text that plans share instead of copying: a long line's is large.
class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::shared_ptr<const std::u16string> text) : text_(std::move(text)) {}

  std::u16string_view View() const { return text_ ? std::u16string_view(*text_) : u""; }
  operator std::u16string_view() const { return View(); }
  bool operator==(std::u16string_view other) const { return View() == other; }

 private:
  std::shared_ptr<const std::u16string> text_;
};

// What Apply does with one entry of the result list.
struct PlannedLine {
  int line = 0;
  SharedText before;  // the line as Apply finds it
  LineChange change;  // empty unless the fate is Changes
  LineFate fate = LineFate::Unchanged;
  // A replace puts every line back, a multiply only the lines that hold the search text.
  bool putBack = false;
  // A multiply that finds no number after the search text and writes 0 there (HasNoNumberAfter).
  bool noNumber = false;

  std::u16string After() const { return Spliced(before, change); }
};

// Apply worked out in full without touching the document: the document's revision and the inputs
// it was planned from, and per result list entry, in list order, what becomes of its line.
struct ApplyPlan {
  ApplyOutcome outcome = ApplyOutcome::NothingListed;
  ApplyInputs inputs;
  std::uint64_t revision = 0;
  std::vector<PlannedLine> lines;
  int changing = 0;   // entries before the failure whose line changes
  int unchanged = 0;  // entries before the failure whose line stays as it is
  int noNumber = 0;   // entries before the failure marked noNumber
  std::optional<std::size_t> failedEntry;
  std::string failureMessage;
  std::exception_ptr failure;  // what Apply passes on when it reaches the failed entry

  // Whether carrying the plan out still does what it showed: the same inputs, and the document
  // not changed since.
  bool StillHolds(const LineDocument& document, const ApplyInputs& current) const {
    return revision == document.Revision() && inputs == current;
  }
};

// Plans Apply on the lines as they are now: a line listed twice is planned the second time as
// the first rewrite leaves it. A multiply that fails is written down, with its message, and ends
// the plan there.
ApplyPlan PlanApply(const LineDocument& document, ApplyInputs inputs);

// Puts the planned lines back in list order inside one update bracket, up to the failed entry,
// whose failure then passes on. Nothing listed or no action chosen leaves the document alone.
ApplyOutcome CarryOut(LineDocument& document, const ApplyPlan& plan);

// "N lines change, M unchanged, failure at line K", or "..., no failure", followed by
// ", L with no number after the search text" where there are such lines.
std::string PlanSummary(const ApplyPlan& plan);

}  // namespace vyx
