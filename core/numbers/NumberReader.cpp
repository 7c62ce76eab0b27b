#include "NumberReader.h"

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FloatingPoint.h"
#include "PowersOfTen.h"

namespace vyx {
namespace {

constexpr char16_t kBlank = u' ';
constexpr char16_t kDecimalSeparator = u'.';

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsExponentLetter(char16_t c) {
  return c == u'E' || c == u'e';
}
bool IsSign(char16_t c) {
  return c == u'+' || c == u'-';
}

// Both readers build the digits up the same way: M × 10, then + d, each step rounded, so that
// M stays exact while it fits the 64-bit significand and rounds like the hardware after that.
long double TakeDigit(long double mantissa, char16_t digit) {
  return mantissa * 10.0L + static_cast<long double>(digit - u'0');
}

// ±X - F, brought into the range that ScaleByPowerOfTen tells apart: beyond ±5120 every
// exponent saturates alike, and the clamp keeps absurdly long fraction parts from wrapping.
std::int32_t DecimalExponent(bool negativeExponent, std::int64_t exponent,
                             std::int64_t fractionDigits) {
  const std::int64_t n = (negativeExponent ? -exponent : exponent) - fractionDigits;
  if (n > kSaturatingExponent) {
    return kSaturatingExponent;
  }
  if (n < -kSaturatingExponent) {
    return -kSaturatingExponent;
  }
  return static_cast<std::int32_t>(n);
}

// The reader's exponent stops growing here; any value this large already saturates, and the
// next step (× 10 + 9) still fits 32 bits.
constexpr std::int32_t kExponentCeiling = 100'000'000;

// Steps over leading blanks and one sign; true when the sign was "-".
bool TakeBlanksAndSign(std::u16string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == kBlank) {
    ++at;
  }
  if (at < text.size() && IsSign(text[at])) {
    return text[at++] == u'-';
  }
  return false;
}

// The digits of both readers: an integer part, then an optional "." and a fraction part, each
// digit taken into the mantissa as it comes.
struct Mantissa {
  long double value;
  std::int64_t fractionDigits = 0;
  bool tookSomething = false;  // a digit or the "."
};

Mantissa TakeMantissa(std::u16string_view text, std::size_t& at, long double start) {
  Mantissa mantissa{start};
  while (at < text.size() && IsDigit(text[at])) {
    mantissa.value = TakeDigit(mantissa.value, text[at++]);
    mantissa.tookSomething = true;
  }
  if (at < text.size() && text[at] == kDecimalSeparator) {
    mantissa.tookSomething = true;
    ++at;
    while (at < text.size() && IsDigit(text[at])) {
      mantissa.value = TakeDigit(mantissa.value, text[at++]);
      ++mantissa.fractionDigits;
    }
  }
  return mantissa;
}

}  // namespace

LeadingNumber ReadLeadingNumber(std::u16string_view text) {
  const std::size_t length = text.size();
  const int pastEnd = static_cast<int>(length) + 1;
  if (length == 0) {
    return {0.0L, 1};
  }
  std::size_t at = 0;
  const bool negative = TakeBlanksAndSign(text, at);
  if (at == length) {
    return {negative ? -0.0L : 0.0L, pastEnd};
  }

  const Mantissa mantissa = TakeMantissa(text, at, 0.0L);
  std::int32_t exponent = 0;
  bool negativeExponent = false;
  int stop = 0;
  if (at < length && IsExponentLetter(text[at])) {
    ++at;
    if (at < length && IsSign(text[at])) {
      negativeExponent = text[at] == u'-';
      ++at;
    }
    if (at == length) {
      stop = pastEnd;
    } else if (!IsDigit(text[at])) {
      stop = static_cast<int>(at) + 1;
    } else {
      while (at < length && IsDigit(text[at])) {
        if (exponent < kExponentCeiling) {
          exponent = exponent * 10 + (text[at] - u'0');
        }
        ++at;
      }
      if (at < length) {
        stop = static_cast<int>(at) + 1;
      }
    }
  } else if (at < length) {
    stop = static_cast<int>(at) + 1;
  }

  const long double magnitude = ScaleByPowerOfTen(
      mantissa.value, DecimalExponent(negativeExponent, exponent, mantissa.fractionDigits));
  return {negative ? -magnitude : magnitude, stop};
}

namespace {

// The syntax and arithmetic of ReadMultiplier, run while the caller holds every floating-point
// failure back; returns false when the text is not a number.
bool ParseMultiplier(std::u16string_view text, long double& value) {
  const std::size_t length = text.size();
  std::size_t at = 0;
  const bool negative = TakeBlanksAndSign(text, at);
  // Starts from the barrier, so no digit step can be moved in front of the caller's flag reset.
  const Mantissa mantissa = TakeMantissa(text, at, FloatingPointBarrier(0.0L));
  if (!mantissa.tookSomething) {
    return false;
  }
  std::int32_t exponent = 0;
  bool negativeExponent = false;
  if (at < length && IsExponentLetter(text[at])) {
    ++at;
    if (at < length && IsSign(text[at])) {
      negativeExponent = text[at] == u'-';
      ++at;
    }
    // Digits after the exponent has reached 500 are left over, and so make the text no number.
    while (at < length && IsDigit(text[at]) && exponent < 500) {
      exponent = exponent * 10 + (text[at] - u'0');
      ++at;
    }
  }
  while (at < length && text[at] == kBlank) {
    ++at;
  }
  if (at != length) {
    return false;
  }
  const long double magnitude = ScaleByPowerOfTenUnchecked(
      mantissa.value, DecimalExponent(negativeExponent, exponent, mantissa.fractionDigits));
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

namespace {

// The factor, or nothing when the text is not a number.
std::optional<long double> ReadMultiplierIfNumber(std::u16string_view text) {
  // Saves the whole environment, clears the flags and masks every exception, so that nothing
  // in here can trap even if the caller had unmasked one.
  std::fenv_t saved;
  std::feholdexcept(&saved);
  long double value = 0.0L;
  bool isNumber = ParseMultiplier(text, value);
  value = FloatingPointBarrier(value);
  if (std::fetestexcept(FE_OVERFLOW | FE_INVALID)) {
    isNumber = false;
  }
  std::fesetenv(&saved);
  if (!isNumber) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

long double ReadMultiplier(std::u16string_view text) {
  return ReadMultiplierIfNumber(text).value_or(0.0L);
}

bool IsMultiplierNumber(std::u16string_view text) {
  return ReadMultiplierIfNumber(text).has_value();
}

}  // namespace vyx
