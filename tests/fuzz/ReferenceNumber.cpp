/*
 * Works out what the number at the start of a UTF-16 text denotes. ParseReferenceNumber walks the
 * text once, left to right, and only collects signs, digits and the stop position.
 * ReferenceValueOf sorts that record into a Kind by the size of its exponent first, so
 * std::from_chars sees just the middle range. It does not look at stop, so a caller has to judge a
 * broken-off parse itself.
 */
#include "ReferenceNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vyx::fuzz {
namespace {

// ASCII digits only, so the parser's casts to char lose nothing.
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

ReferenceNumber ParseReferenceNumber(std::u16string_view text) {
  ReferenceNumber number;
  const std::size_t length = text.size();
  const int pastEnd = static_cast<int>(length) + 1;
  if (length == 0) {
    number.stop = 1;
    return number;
  }
  std::size_t at = 0;
  while (at < length && text[at] == u' ') {
    ++at;
  }
  if (at < length && (text[at] == u'-' || text[at] == u'+')) {
    number.negative = text[at] == u'-';
    ++at;
  }
  // Blanks or a sign with nothing behind them: "-" stops at 2, one past the end.
  if (at == length) {
    number.stop = pastEnd;
    return number;
  }
  for (; at < length && IsDigit(text[at]); ++at) {
    number.digits += static_cast<char>(text[at]);
  }
  if (at < length && text[at] == u'.') {
    for (++at; at < length && IsDigit(text[at]); ++at) {
      number.digits += static_cast<char>(text[at]);
      ++number.fractionDigits;
    }
  }
  // The text may end here, as in "1.5", and stop keeps its 0.
  if (at == length) {
    return number;
  }
  if (text[at] != u'e' && text[at] != u'E') {
    number.stop = static_cast<int>(at) + 1;
    return number;
  }
  ++at;
  if (at < length && (text[at] == u'-' || text[at] == u'+')) {
    number.negativeExponent = text[at] == u'-';
    ++at;
  }
  // An exponent once begun needs a digit: "1e" and "1ex" both stop at 3.
  if (at == length) {
    number.stop = pastEnd;
    return number;
  }
  if (!IsDigit(text[at])) {
    number.stop = static_cast<int>(at) + 1;
    return number;
  }
  for (; at < length && IsDigit(text[at]); ++at) {
    number.exponentDigits += static_cast<char>(text[at]);
  }
  number.stop = at == length ? 0 : static_cast<int>(at) + 1;
  return number;
}

ReferenceValue ReferenceValueOf(const ReferenceNumber& number) {
  constexpr std::int64_t kSaturating = 5120;
  std::int64_t exponent = 0;
  for (const char digit : number.exponentDigits) {
    // The cap keeps the next step within 64 bits, however many digits follow.
    exponent = std::min<std::int64_t>(exponent * 10 + (digit - '0'), 1'000'000'000);
  }
  // "1.25e3" has the digits 125 and n = 3 - 2 = 1, so it is 125 × 10^1.
  const std::int64_t n = (number.negativeExponent ? -exponent : exponent) - number.fractionDigits;
  const std::size_t first = number.digits.find_first_not_of('0');
  const long double sign = number.negative ? -1.0L : 1.0L;
  const long double infinity = std::numeric_limits<long double>::infinity();

  // Tested before the zero digits, so "0e5120" is Infinite too.
  if (n >= kSaturating) {
    return {ReferenceValue::Infinite, sign * infinity};
  }
  if (first == std::string::npos || n <= -kSaturating) {
    return {ReferenceValue::Finite, sign * 0.0L, true};
  }
  const std::string significant = number.digits.substr(first);
  // The value is 0.significant × 10^decimalExponent.
  const std::int64_t decimalExponent = static_cast<std::int64_t>(significant.size()) + n;
  if (decimalExponent > 4933) {
    return {ReferenceValue::Overflow};
  }
  if (decimalExponent < -4960) {
    return {ReferenceValue::Tiny, sign * 0.0L};
  }
  const std::string text = "0." + significant + "e" + std::to_string(decimalExponent);
  long double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Here from_chars leaves value alone; the exponent's sign tells which end was passed.
  if (result.ec == std::errc::result_out_of_range) {
    return {decimalExponent > 0 ? ReferenceValue::Overflow : ReferenceValue::Tiny, sign * 0.0L};
  }
  constexpr long double kLargest = std::numeric_limits<long double>::max();
  if (value > kLargest * (1 - 1e-15L)) {
    return {ReferenceValue::Boundary, sign * value};
  }
  if (value < std::numeric_limits<long double>::min() * 0x1p64L) {
    return {ReferenceValue::Tiny, sign * value};
  }
  // 19 digits stay below 2^64 and 5^27 below 2^63, so both factors are exact.
  const bool exact = significant.size() <= 19 && n >= -27 && n <= 27;
  return {ReferenceValue::Finite, sign * value, exact};
}

}  // namespace vyx::fuzz
