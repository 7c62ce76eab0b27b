#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyx::fuzz {

// The number at the start of a text window taken apart by the reading rules alone, without
// arithmetic: which characters belong to it, and where reading stops (0: the text ended inside
// the number; otherwise the 1-based position of the stopping character, or length + 1).
struct ReferenceNumber {
  bool negative = false;
  std::string digits;  // integer and fraction digits as written, "." left out
  std::int64_t fractionDigits = 0;
  bool negativeExponent = false;
  std::string exponentDigits;
  int stop = 0;
};

ReferenceNumber ParseReferenceNumber(std::u16string_view text);

// What the digits and exponent of a parse denote, worked out from the decimal value itself.
struct ReferenceValue {
  enum Kind {
    Finite,    // value is the nearest extended real, or within rounding of it (see exact)
    Infinite,  // the exponent is so large that the reader saturates to an infinity
    Overflow,  // beyond the largest extended real: the reader must fail
    Boundary,  // so close to the largest extended real that rounding decides
    Tiny,      // a subnormal value or zero, where only the absolute size is checked
  } kind;
  long double value = 0;  // with its sign
  // One rounding from the exact value: the digits fit 64 bits and the power of ten is exact.
  bool exact = false;
};

ReferenceValue ReferenceValueOf(const ReferenceNumber& number);

}  // namespace vyx::fuzz
