#include "NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "PowersOfTen.h"

namespace vyx {
namespace {

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;
constexpr int kSignificantDigits = 15;

// Rounds a non-negative value below 2^64 to an integer, ties to even, whatever the rounding mode
// is. The fraction is exact: the value's unit in the last place is a power of two that divides
// both the value and its integer part.
std::uint64_t RoundHalfEven(long double value) {
  const auto whole = static_cast<std::uint64_t>(value);
  const long double fraction = value - static_cast<long double>(whole);
  if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) {
    return whole + 1;
  }
  return whole;
}

std::uint64_t DivideByTenHalfEven(std::uint64_t value) {
  const std::uint64_t quotient = value / 10;
  const std::uint64_t remainder = value % 10;
  if (remainder > 5 || (remainder == 5 && (quotient & 1) != 0)) {
    return quotient + 1;
  }
  return quotient;
}

void AppendDecimal(std::string& out, std::uint64_t value) {
  char digits[20];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

struct Digits {
  std::string text;  // g1 ... gk, 1 <= k <= 15, g1 not "0", no trailing "0"
  int exponent;      // E: the value is 0.g1...gk × 10^E
};

// The 15 significant digits of a positive normal value.
// |x| × 10^(18 - E) as an integer. Cannot fail: for a normal value and an exponent estimate off
// by at most one, the product lies in [10^16, 10^19), far from overflow and underflow.
std::uint64_t EighteenDigits(long double magnitude, int exponent) {
  return RoundHalfEven(ScaleByPowerOfTenUnchecked(magnitude, 18 - exponent));
}

// The 15 significant digits of a positive normal value.
Digits SignificantDigits(long double magnitude) {
  // The decimal exponent from the binary one. 19728 / 65536 is just below log10(2): the estimate
  // is at most one too large or one too small, and each way shows in the number of digits.
  const int binaryExponent = std::ilogb(magnitude);
  int exponent = ((binaryExponent * 19728) >> 16) + 1;
  std::uint64_t scaled = EighteenDigits(magnitude, exponent);
  if (scaled < kTenTo17) {
    --exponent;
    scaled = EighteenDigits(magnitude, exponent);
  }
  if (scaled >= kTenTo18) {
    // Dividing cannot round up to 10^18 again: that needs |x| within 10^-18 below a power of
    // ten, and there the estimate is never too small.
    scaled = DivideByTenHalfEven(scaled);
    ++exponent;
  }
  // Only the 16th of the 18 digits decides the rounding to 15.
  std::uint64_t kept = scaled / 1000;
  if ((scaled / 100) % 10 >= 5) {
    ++kept;
    if (kept == kTenTo15) {
      kept = kTenTo15 / 10;
      ++exponent;
    }
  }
  Digits result{{}, exponent};
  AppendDecimal(result.text, kept);
  while (result.text.back() == '0') {
    result.text.pop_back();
  }
  return result;
}

std::string LayOut(const Digits& digits) {
  const std::string& g = digits.text;
  const int k = static_cast<int>(g.size());
  const int e = digits.exponent;
  std::string out;
  if (e > kSignificantDigits || e < -3) {
    out += g[0];
    if (k > 1) {
      out += '.';
      out.append(g, 1);
    }
    out += 'E';
    if (e - 1 < 0) {
      out += '-';
    }
    AppendDecimal(out, static_cast<std::uint64_t>(e - 1 < 0 ? 1 - e : e - 1));
  } else if (e >= 1) {
    if (k <= e) {
      out += g;
      out.append(static_cast<std::size_t>(e - k), '0');
    } else {
      out.append(g, 0, static_cast<std::size_t>(e));
      out += '.';
      out.append(g, static_cast<std::size_t>(e));
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-e), '0');
    out += g;
  }
  return out;
}

std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string FormatNumber(long double x) {
  if (std::isnan(x)) {
    return u"NAN";
  }
  if (std::isinf(x)) {
    return x < 0 ? u"-INF" : u"INF";
  }
  const long double magnitude = std::fabs(x);
  // Subnormal values are written as zero too: they carry fewer than 64 significant bits.
  if (magnitude < std::numeric_limits<long double>::min()) {
    return u"0";
  }
  std::string text = LayOut(SignificantDigits(magnitude));
  if (x < 0) {
    text.insert(text.begin(), '-');
  }
  return Widen(text);
}

}  // namespace vyx
