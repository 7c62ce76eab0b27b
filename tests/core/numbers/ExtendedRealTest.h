#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "FloatingPoint.h"

namespace vyx::testing {

// Every number test starts the way the program does after start-up or after a handled failure.
class ExtendedRealTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }
};

inline constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
inline constexpr long double kLargest = std::numeric_limits<long double>::max();
inline constexpr long double kSmallestNormal = std::numeric_limits<long double>::min();
inline constexpr long double kSmallestSubnormal = std::numeric_limits<long double>::denorm_min();

// Exact form for failure messages: sign, 64-bit significand in hexadecimal, binary exponent.
inline std::string Describe(long double x) {
  if (std::isnan(x)) {
    return "nan";
  }
  const std::string sign = std::signbit(x) ? "-" : "";
  if (std::isinf(x)) {
    return sign + "inf";
  }
  if (x == 0) {
    return sign + "0";
  }
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = sign + "0x";
  for (int shift = 60; shift >= 0; shift -= 4) {
    text += kHex[(significand >> shift) & 0xF];
  }
  return text + "p" + std::to_string(exponent - 64);
}

// Equal as values and in the sign of zero; two NaNs count as the same.
inline ::testing::AssertionResult SameExtended(long double actual, long double expected) {
  const bool same = (std::isnan(actual) && std::isnan(expected)) ||
                    (actual == expected && std::signbit(actual) == std::signbit(expected));
  if (same) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got " << Describe(actual) << ", expected " << Describe(expected);
}

// Readable failure messages for UTF-16 text that is ASCII anyway.
inline std::string Narrow(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

}  // namespace vyx::testing
