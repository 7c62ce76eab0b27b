#pragma once

#include <string_view>

namespace vyx {

struct LeadingNumber {
  long double value;
  // 0 when the whole text was read as a number; otherwise the 1-based position of the character
  // at which reading stopped, which is the text's length + 1 when the text ended where the number
  // needed more characters.
  int stop;
};

// Reads the number at the start of a text window of at most 99 characters: blanks (U+0020),
// an optional sign, digits, an optional "." and fraction digits, an optional exponent ("E" or
// "e", an optional sign, at least one digit). The value is that of the characters read before
// the stop. An exponent of 5120 or more gives an infinity, one of -5120 or less gives zero; an
// exponent in between that takes the value out of range throws EOverflow.
LeadingNumber ReadLeadingNumber(std::u16string_view text);

// The factor that the whole text denotes, or 0 when it is not a number: optional blanks, an
// optional sign directly before the digits, digits with an optional ".", an optional exponent
// whose digits are taken until they reach 500, optional blanks, and nothing else. A value that
// overflows is not a number either. Never fails, and leaves the floating-point environment,
// status flags included, as it found it.
long double ReadMultiplier(std::u16string_view text);

// Whether ReadMultiplier takes the text as a number, rather than counting it as 0.
bool IsMultiplierNumber(std::u16string_view text);

}  // namespace vyx
