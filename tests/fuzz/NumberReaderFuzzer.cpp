// The number reader, the multiplier reader, and reading back what the formatter wrote.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "Exception.h"
#include "FloatingPoint.h"
#include "FuzzSupport.h"
#include "NumberFormat.h"
#include "NumberReader.h"
#include "ReferenceNumber.h"

namespace vyx::fuzz {
namespace {

constexpr std::size_t kWindow = 99;

bool RelativelyClose(long double a, long double b, long double tolerance) {
  return std::fabs(a - b) <= tolerance * std::fabs(b);
}

struct Reading {
  bool overflowed = false;
  LeadingNumber number{};
};

Reading Read(std::u16string_view text) {
  try {
    return {false, ReadLeadingNumber(text)};
  } catch (const EOverflow&) {
    SetFloatingPointEnvironment();
    return {true, {}};
  }
}

void CheckAgainstReference(std::u16string_view text, const Reading& reading) {
  const ReferenceNumber syntax = ParseReferenceNumber(text);
  const ReferenceValue expected = ReferenceValueOf(syntax);
  const std::string where = " for " + Show(text);
  if (expected.kind == ReferenceValue::Overflow) {
    VYX_REQUIRE(reading.overflowed, "a value beyond the range must overflow" + where);
    return;
  }
  if (expected.kind == ReferenceValue::Boundary) {
    return;
  }
  VYX_REQUIRE(!reading.overflowed, "a value within the range must not overflow" + where);
  const LeadingNumber& number = reading.number;
  VYX_REQUIRE(number.stop == syntax.stop, "stop " + std::to_string(number.stop) + ", expected " +
                                              std::to_string(syntax.stop) + where);
  VYX_REQUIRE(number.stop >= 0 && number.stop <= static_cast<int>(text.size()) + 1,
              "stop out of bounds" + where);
  VYX_REQUIRE(std::signbit(number.value) == syntax.negative, "sign of the value" + where);
  switch (expected.kind) {
    case ReferenceValue::Infinite:
      VYX_REQUIRE(SameBits(number.value, expected.value), "an infinity expected" + where);
      break;
    case ReferenceValue::Tiny:
      VYX_REQUIRE(std::fabs(number.value) < std::numeric_limits<long double>::min() * 0x1p65L,
                  "a tiny value expected, got " + Show(number.value) + where);
      break;
    case ReferenceValue::Finite:
      if (expected.exact) {
        VYX_REQUIRE(
            SameBits(number.value, expected.value),
            "got " + Show(number.value) + ", the nearest is " + Show(expected.value) + where);
      } else {
        // Each rounded digit step and each of the three scaling steps stays within an ulp or so;
        // a hundred digits cannot add up to this.
        VYX_REQUIRE(
            RelativelyClose(number.value, expected.value, 1e-16L),
            "got " + Show(number.value) + ", expected about " + Show(expected.value) + where);
      }
      break;
    default:
      break;
  }
}

// The value belongs to the characters before the stop: reading them alone gives it again, and
// then the text runs out inside the number or where it needs more.
void CheckPrefix(std::u16string_view text, const LeadingNumber& number) {
  if (number.stop == 0 || number.stop > static_cast<int>(text.size())) {
    return;
  }
  const std::u16string_view prefix = text.substr(0, static_cast<std::size_t>(number.stop) - 1);
  const Reading again = Read(prefix);
  VYX_REQUIRE(!again.overflowed, "the text before the stop overflows for " + Show(text));
  VYX_REQUIRE(SameBits(again.number.value, number.value),
              "the text before the stop reads as another value for " + Show(text));
  VYX_REQUIRE(again.number.stop == 0 || again.number.stop == static_cast<int>(prefix.size()) + 1,
              "the text before the stop does not read to its end for " + Show(text));
}

struct Environment {
  unsigned short control;
  unsigned short status;
  std::fexcept_t flags;
};

Environment CurrentEnvironment() {
  Environment environment{};
  __asm__ __volatile__("fnstcw %0" : "=m"(environment.control));
  __asm__ __volatile__("fnstsw %0" : "=m"(environment.status));
  std::fegetexceptflag(&environment.flags, FE_ALL_EXCEPT);
  return environment;
}

// The multiplier reader takes a whole text: blanks, a sign right before the digits, digits with
// at most one ".", an exponent whose digits are taken until they reach 500, blanks, and nothing
// else. Where it accepts the text, it must agree with the number reader on the same characters.
void CheckMultiplier(std::u16string_view text) {
  SetFloatingPointEnvironment();
  std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
  const Environment before = CurrentEnvironment();
  const long double factor = ReadMultiplier(text);
  const Environment after = CurrentEnvironment();
  // Only the flags: the condition codes in the status word change with every comparison.
  constexpr unsigned short kFlags = 0x3F;
  VYX_REQUIRE(
      before.control == after.control && (before.status & kFlags) == (after.status & kFlags),
      "the multiplier reader changed the x87 unit for " + Show(text));
  VYX_REQUIRE(std::fetestexcept(FE_ALL_EXCEPT) == (FE_INEXACT | FE_UNDERFLOW),
              "the multiplier reader changed the status flags for " + Show(text));
  SetFloatingPointEnvironment();
  VYX_REQUIRE(std::isfinite(factor), "the factor is always finite, for " + Show(text));

  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == u' ') {
    --end;
  }
  const std::u16string_view number = text.substr(0, end);
  const ReferenceNumber syntax = ParseReferenceNumber(number);
  std::size_t afterSign = number.find_first_not_of(u' ');
  if (afterSign != std::u16string_view::npos &&
      (number[afterSign] == u'-' || number[afterSign] == u'+')) {
    ++afterSign;
  }
  const bool mantissaPresent =
      afterSign < number.size() &&
      (number[afterSign] == u'.' || (number[afterSign] >= u'0' && number[afterSign] <= u'9'));
  // Exponent digits beyond the point where the exponent reached 500 are left over.
  std::int64_t exponent = 0;
  bool exponentTaken = true;
  for (const char digit : syntax.exponentDigits) {
    if (exponent >= 500) {
      exponentTaken = false;
      break;
    }
    exponent = exponent * 10 + (digit - '0');
  }
  // The number reader stops after an exponent letter (and sign) without digits; the multiplier
  // reader takes that as the end of the number.
  const bool emptyExponent =
      syntax.stop == static_cast<int>(number.size()) + 1 && !number.empty() &&
      (number.back() == u'e' || number.back() == u'E' ||
       ((number.back() == u'+' || number.back() == u'-') && number.size() >= 2 &&
        (number[number.size() - 2] == u'e' || number[number.size() - 2] == u'E')));
  const bool accepted = mantissaPresent && exponentTaken && (syntax.stop == 0 || emptyExponent);
  if (!accepted) {
    VYX_REQUIRE(SameBits(factor, 0.0L),
                "not a number must give +0, got " + Show(factor) + " for " + Show(text));
    return;
  }
  if (syntax.digits.size() > 4000) {
    return;  // far beyond the number reader's window: its mantissa may become infinite
  }
  const Reading reading = Read(number);
  if (reading.overflowed) {
    VYX_REQUIRE(SameBits(factor, 0.0L), "an overflow must give +0 for " + Show(text));
  } else if (std::isinf(reading.number.value)) {
    VYX_REQUIRE(false, "an exponent below 5000 cannot saturate, for " + Show(text));
  } else {
    VYX_REQUIRE(SameBits(factor, reading.number.value),
                "factor " + Show(factor) + ", the number reader says " +
                    Show(reading.number.value) + " for " + Show(text));
  }
}

// What the formatter writes reads back as a number to its end, within half a unit of the 15th
// digit, and is written the same again.
void CheckFormattedReadsBack(long double x) {
  if (!std::isfinite(x) || std::fabs(x) < std::numeric_limits<long double>::min()) {
    return;
  }
  const std::u16string text = FormatNumber(x);
  const Reading reading = Read(text);
  if (reading.overflowed) {
    // Only where rounding to 15 digits went past the largest extended real.
    VYX_REQUIRE(std::fabs(x) > 1.1897314953572e4932L, "formatted " + Show(text) + " overflows");
    return;
  }
  VYX_REQUIRE(reading.number.stop == 0, "formatted " + Show(text) + " is not read to its end");
  const long double back = reading.number.value;
  if (std::fabs(back) < std::numeric_limits<long double>::min()) {
    // Just above the smallest normal value the 15-digit text can read back as a subnormal.
    VYX_REQUIRE(std::fabs(x) < std::numeric_limits<long double>::min() * (1 + 1e-14L),
                "formatted " + Show(text) + " reads back as a subnormal value");
    return;
  }
  VYX_REQUIRE(RelativelyClose(back, x, 5.01e-15L),
              "formatted " + Show(text) + " reads back as " + Show(back) + ", not " + Show(x));
  VYX_REQUIRE(FormatNumber(back) == text, "formatted " + Show(text) + " is written as " +
                                              Show(FormatNumber(back)) + " after reading");
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  // One character per byte: the reader's syntax is all ASCII, and the bytes from 80 up stand for
  // characters outside it.
  std::u16string text(data, data + size);
  CheckMultiplier(text);
  if (text.size() > kWindow) {
    text.resize(kWindow);
  }
  const Reading reading = Read(text);
  CheckAgainstReference(text, reading);
  if (!reading.overflowed) {
    CheckPrefix(text, reading.number);
    CheckFormattedReadsBack(reading.number.value);
  }
  return 0;
}
