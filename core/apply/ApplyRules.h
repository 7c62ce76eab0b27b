#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "LineChange.h"
#include "LineDocument.h"

namespace vyx {

// The two things Apply can do to each listed line; None when the user has chosen neither.
enum class ApplyAction { None, Replace, Multiply };

struct ApplyTexts {
  std::u16string searchText;
  std::u16string replaceText;
  std::u16string multiplyVal;  // the factor as the user typed it

  bool operator==(const ApplyTexts&) const = default;
};

enum class ApplyOutcome {
  NothingListed,   // the result list was empty: nothing happened
  NoActionChosen,  // the user must be asked to choose; the document was not touched
  Applied,
};

// Rewrites each listed line in list order, all inside one update bracket of the document. A
// failure (a floating-point overflow, an infinite number times a zero factor) ends the run at
// that line and passes on; the lines before it stay rewritten. Each line is rewritten by the rule
// PlanApply plans with, so a preview of the plan shows exactly what this does; nothing of the
// plan is kept, so a file's worth of lines is rewritten without a copy of each.
ApplyOutcome ApplyToLines(LineDocument& document, std::span<const int> lines, ApplyAction action,
                          const ApplyTexts& texts);

// What Apply does to one line: whether it puts the line back (a replace always, a multiply only
// where the search text occurs), and with which change.
struct LineApplied {
  bool putBack = false;
  LineChange change;
};

// The rule for one line whose text is line; factor is the multiplier as ReadMultiplier read it.
// Throws as MultiplyNumberAfterChange does.
LineApplied ApplyToLineText(std::u16string_view line, ApplyAction action, const ApplyTexts& texts,
                            long double factor);

// The line with every occurrence of searchText replaced, left to right and without overlap;
// inserted text is not searched again. An empty searchText leaves the line as it is.
std::u16string ReplaceAll(std::u16string_view line, std::u16string_view searchText,
                          std::u16string_view replaceText);

// ReplaceAll as a change: from the first occurrence to the end of the last one. Without an
// occurrence nothing is removed and nothing inserted.
LineChange ReplaceAllChange(std::u16string_view line, std::u16string_view searchText,
                            std::u16string_view replaceText);

// The line with the first number after the first occurrence of searchText multiplied by the
// factor; nothing when searchText is empty or does not occur.
std::optional<std::u16string> MultiplyNumberAfter(std::u16string_view line,
                                                  std::u16string_view searchText,
                                                  long double factor);

// MultiplyNumberAfter as a change: the number's characters give way to the product's.
std::optional<LineChange> MultiplyNumberAfterChange(std::u16string_view line,
                                                    std::u16string_view searchText,
                                                    long double factor);

}  // namespace vyx
