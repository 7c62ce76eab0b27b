#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LineChange.h"

namespace vyx {

// Number edits beside multiply, on the number that multiply finds after the search text: add a
// value to it, set it to a text, or hold it to a lower or upper limit.
enum class NumberRule { Add, Set, AtLeast, AtMost };

// The value a rule works with: its text exactly as given (which Set and the limits write) and
// the number ReadMultiplier reads from it.
struct NumberOperand {
  std::u16string text;
  long double value = 0;
};

// The change the rule makes to the first number after the first occurrence of searchText. The
// number is found as multiply finds it (the first "." or digit after the search text starts
// it, and ReadLeadingNumber tells where it ends), with one difference: a "-" right before the
// number, after the search text, belongs to it, so that -1 plus 1 gives 0 (multiply's number
// alone would give -2). Nothing when searchText is empty or does not occur, or when no digit
// follows it: a line without a number is left alone rather than given one. A limit that the number
// keeps gives an empty change, so the line stays byte for byte as it was.
//
// Add writes the sum, taken in extended precision, with FormatNumber; Set and the limits write
// the operand's text as given. Throws as MultiplyNumberAfterChange does: EOverflow for a number
// that cannot be read, EOverflow or EInvalidOp for a sum out of range or of two opposite
// infinities.
std::optional<LineChange> NumberRuleChange(std::u16string_view line, std::u16string_view searchText,
                                           NumberRule rule, const NumberOperand& operand);

}  // namespace vyx
