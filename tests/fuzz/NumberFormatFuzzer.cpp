// The number formatter against digits rounded independently from the exact binary value.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "NumberFormat.h"

namespace vyx::fuzz {
namespace {

// An extended real from ten bytes of significand and exponent. The integer bit follows the
// exponent, as in every value arithmetic can produce (no unnormals or pseudo-denormals).
long double FromBits(const std::uint8_t* bytes) {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  const bool normal = (signAndExponent & 0x7FFF) != 0;
  significand = (significand & ~(std::uint64_t{1} << 63)) | (std::uint64_t{normal} << 63);
  long double x = 0;
  std::memcpy(&x, &significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signAndExponent, 2);
  return x;
}

// The input chooses how the value is made, so that the fixed-notation range and exact halves
// (where rounding to 15 digits ties) come up as often as random bit patterns.
long double ValueFrom(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[11] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const std::uint8_t mode = bytes[0] % 3;
  const std::uint8_t* rest = bytes + 1;
  if (mode == 0) {
    return FromBits(rest);
  }
  std::uint64_t integer;
  std::memcpy(&integer, rest, 8);
  const bool negative = rest[9] & 0x80;
  long double x = 0;
  if (mode == 1) {
    // A 64-bit significand scaled by 2^-80 ... 2^79: from far below 0.0001 to far above 1E15.
    x = std::ldexp(static_cast<long double>(integer), static_cast<int>(rest[8] % 160) - 80);
  } else {
    // A whole number or an exact binary fraction of it, with every digit count up to 20.
    const int digits = rest[8] % 21;
    std::uint64_t limit = 1;
    for (int i = 0; i < digits && limit <= std::numeric_limits<std::uint64_t>::max() / 10; ++i) {
      limit *= 10;
    }
    x = std::ldexp(static_cast<long double>(integer % limit), -(rest[9] & 0x7));
  }
  return negative ? -x : x;
}

// The text the formatting rules give for digits g1 ... gk (no trailing zeros, g1 not 0) and the
// decimal exponent E of 0.g1g2... × 10^E.
std::string Layout(std::string digits, int exponent, bool negative) {
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  std::string text = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (exponent > 15 || exponent < -3) {
    text += digits[0];
    if (count > 1) {
      text += '.';
      text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(exponent - 1);
  } else if (exponent >= 1) {
    if (count <= exponent) {
      text += digits + std::string(static_cast<std::size_t>(exponent - count), '0');
    } else {
      text += digits.substr(0, static_cast<std::size_t>(exponent)) + '.' +
              digits.substr(static_cast<std::size_t>(exponent));
    }
  } else {
    text += "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
  }
  return text;
}

// The texts a correct formatter may write for x. The exact value, to 21 digits, is rounded to
// 15 by its 16th and later digits. The formatter rounds twice (to 18 digits, then by the 16th
// digit alone) after at most three rounded scaling steps; where the exact digits lie that close
// to a tie, both neighbours are right.
std::set<std::string> ExpectedTexts(long double x) {
  if (std::isnan(x)) {
    return {"NAN"};
  }
  if (std::isinf(x)) {
    return {x < 0 ? "-INF" : "INF"};
  }
  if (std::fabs(x) < std::numeric_limits<long double>::min()) {
    return {"0"};
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                    std::chars_format::scientific, 20);
  const std::string exact(buffer, result.ptr);  // d.dddddddddddddddddddde+XX
  const std::string digits = exact.substr(0, 1) + exact.substr(2, 20);
  const int exponent = std::stoi(exact.substr(23)) + 1;
  const long tail = std::stol(digits.substr(15));  // the 16th to the 21st digit
  const bool negative = std::signbit(x);

  std::set<std::string> texts;
  const auto add = [&](bool up) {
    std::string kept = digits.substr(0, 15);
    int e = exponent;
    if (up) {
      int i = 14;
      while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
        kept[static_cast<std::size_t>(i--)] = '0';
      }
      if (i < 0) {
        kept = "1";
        ++e;
      } else {
        ++kept[static_cast<std::size_t>(i)];
      }
    }
    texts.insert(Layout(kept, e, negative));
  };
  constexpr long kHalf = 500'000;
  constexpr long kDoubt = 2'000;
  if (tail >= kHalf - kDoubt) {
    add(true);
  }
  if (tail <= kHalf + kDoubt) {
    add(false);
  }
  return texts;
}

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (const char16_t unit : text) {
    VYX_REQUIRE(unit < 0x80, "a character outside ASCII in " + Show(text));
    narrow += static_cast<char>(unit);
  }
  return narrow;
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  const long double x = ValueFrom(data, size);
  const std::u16string formatted = vyx::FormatNumber(x);
  const std::string text = Narrow(formatted);
  VYX_REQUIRE(text.size() <= 23, "longer than 23 characters: " + text);
  const std::set<std::string> expected = ExpectedTexts(x);
  if (expected.count(text) == 0) {
    std::string list;
    for (const std::string& e : expected) {
      list += " " + e;
    }
    VYX_REQUIRE(false, Show(x) + " is written " + text + ", expected" + list);
  }
  return 0;
}
