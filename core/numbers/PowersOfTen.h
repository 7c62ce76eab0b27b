#pragma once

#include <array>
#include <cstdint>

namespace vyx {

// The only powers of ten the program ever multiplies or divides by. Each entry is the extended
// real nearest to its power, so 10^0 to 10^27 are exact. Written by
// tools/generate_powers_of_ten.py into PowersOfTenTables.cpp.
extern const std::array<long double, 32> kSmallPowersOfTen;   // 10^0 ... 10^31
extern const std::array<long double, 15> kMediumPowersOfTen;  // 10^(32k), k = 1 ... 15, at k - 1
extern const std::array<long double, 9> kLargePowersOfTen;    // 10^(512k), k = 1 ... 9, at k - 1

// Exponents this far from zero leave the range for every value the readers can produce; they
// saturate instead of being scaled.
inline constexpr std::int32_t kSaturatingExponent = 5120;

// x × 10^n in at most three rounded steps: by 10^(n mod 32), by 10^(32·((n div 32) mod 16)) and
// by 10^(512·(n div 512)), dividing instead for a negative n. n = 0 gives x unchanged;
// n >= 5120 gives +infinity and n <= -5120 gives +0, whatever x is. An overflow throws
// EOverflow; an underflow gives a subnormal value or zero without failure.
long double ScaleByPowerOfTen(long double x, std::int32_t n);

// The same steps without the failure check: an overflow gives an infinity and only raises the
// status flag. For callers that test the flags themselves, or that cannot overflow.
long double ScaleByPowerOfTenUnchecked(long double x, std::int32_t n);

}  // namespace vyx
