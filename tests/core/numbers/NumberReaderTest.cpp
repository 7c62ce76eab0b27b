#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <string_view>

#include "ExactInteger.h"
#include "Exception.h"
#include "ExtendedRealTest.h"
#include "NumberReader.h"
#include "PowersOfTen.h"

#if defined(__GLIBC__)
#include <fpu_control.h>
#endif

namespace vyx::testing {
namespace {

using NumberReader = ExtendedRealTest;
using MultiplierReader = ExtendedRealTest;

struct ReaderCase {
  std::u16string text;
  long double value;
  int stop;
};

void ExpectReads(const ReaderCase& c) {
  SCOPED_TRACE("text \"" + Narrow(c.text) + "\"");
  const LeadingNumber number = ReadLeadingNumber(c.text);
  EXPECT_TRUE(SameExtended(number.value, c.value));
  EXPECT_EQ(number.stop, c.stop);
}

TEST_F(NumberReader, ReadsTheDocumentedCases) {
  const ReaderCase cases[] = {
      {u"", 0.0L, 1},
      {u"   ", 0.0L, 4},
      {u"-", -0.0L, 2},
      {u"250", 250.0L, 0},
      {u" 42", 42.0L, 0},
      {u"42 ", 42.0L, 3},
      {u"1.", 1.0L, 0},
      {u".", 0.0L, 0},
      {u".5", 0.5L, 0},
      {u"500) * Metre)", 500.0L, 4},
      {u"0.5 * Metre)", 0.5L, 4},
      {u"1.5e-3", 0.0015L, 0},
      {u"1.5e3x", 1500.0L, 6},
      {u"1e", 1.0L, 3},
      {u"1e+", 1.0L, 4},
      {u"1..5", 1.0L, 3},
      // 9 × 10^41 in the reader's own two steps (10^32 is not exact).
      {u"9e41e680", ScaleByPowerOfTen(9.0L, 41), 5},
      {u" = 'NA'", 0.0L, 2},
      {u"e5", 0.0L, 0},
      {u"1e9999", kInfinity, 0},
      {u"1e-9999", 0.0L, 0},
  };
  for (const ReaderCase& c : cases) {
    ExpectReads(c);
  }
}

TEST_F(NumberReader, SignsAndZeros) {
  const ReaderCase cases[] = {
      {u"+", 0.0L, 2},
      {u"-0", -0.0L, 0},
      {u"+7", 7.0L, 0},
      {u"-12.5e1x", -125.0L, 8},
      // The sign must touch the digits.
      {u"- 5", -0.0L, 2},
      {u"-x", -0.0L, 2},
      {u"--5", -0.0L, 2},
      {u"-1e9999", -kInfinity, 0},
      {u"-1e-9999", -0.0L, 0},
      {u"-.", -0.0L, 0},
  };
  for (const ReaderCase& c : cases) {
    ExpectReads(c);
  }
}

TEST_F(NumberReader, StopsAtEveryCharacterOutsideTheSyntax) {
  const ReaderCase cases[] = {
      // Neither a tab nor NO-BREAK SPACE is a blank.
      {u"\t5", 0.0L, 1},
      {u"5\t", 5.0L, 2},
      {u"\u00A05", 0.0L, 1},
      // Decimal comma, thousands separators, words and hexadecimal.
      {u"1,5", 1.0L, 2},
      {u"1 000", 1.0L, 2},
      {u"1'000", 1.0L, 2},
      {u"INF", 0.0L, 1},
      {u"NAN", 0.0L, 1},
      {u"0x1A", 0.0L, 2},
      // MINUS SIGN, FULLWIDTH DIGIT FIVE, ARABIC-INDIC DIGIT FIVE: only ASCII counts.
      {u"\u22125", 0.0L, 1},
      {u"\uFF15", 0.0L, 1},
      {u"\u0665", 0.0L, 1},
      // Inside the exponent: no blank, no fraction, at least one digit.
      {u"1e+x", 1.0L, 4},
      {u"1e-", 1.0L, 4},
      {u"2E 3", 2.0L, 3},
      {u"3e2.5", 300.0L, 4},
      // A sign or a second point inside the number.
      {u"7-1", 7.0L, 2},
      {u"1.5.2", 1.5L, 4},
      // A surrogate pair stops the reading at its first unit.
      {u"4\U0001F600", 4.0L, 2},
  };
  for (const ReaderCase& c : cases) {
    ExpectReads(c);
  }
}

TEST_F(NumberReader, FractionDigitsShiftTheExponent) {
  const ReaderCase cases[] = {
      {u"12.5", 12.5L, 0},
      {u"40.0", 40.0L, 0},
      {u"0.000001e6", 1.0L, 0},
      {u"123.456e-1", 12.3456L, 0},
      {u"1e0000000005", 100000.0L, 0},  // leading zeros of the exponent are no problem
      // 5126 - 6 = 5120 saturates; 5120 - 6 = 5114 is in range and overflows (below).
      {u"0.000001e5126", kInfinity, 0},
      {u"1e99999999999999999999", kInfinity, 0},  // exponent beyond 32 bits
      {u"1e-99999999999999999999", 0.0L, 0},
  };
  for (const ReaderCase& c : cases) {
    ExpectReads(c);
  }
}

TEST_F(NumberReader, ScalingOutOfRangeIsTheOverflowFailure) {
  for (const std::u16string text :
       {u"1e5000", u"-1e5000", u"1.2e4932", u"0.000001e5120", u"99e5117 rest"}) {
    SCOPED_TRACE("text \"" + Narrow(text) + "\"");
    try {
      ReadLeadingNumber(text);
      ADD_FAILURE() << "no failure";
    } catch (const EOverflow& failure) {
      EXPECT_STREQ(failure.what(), "Floating point overflow");
    }
  }
}

TEST_F(NumberReader, ValuesNearTheEndsOfTheRange) {
  const long double big = ReadLeadingNumber(u"1e4932").value;
  EXPECT_TRUE(WithinHalfUlps(big, ExactInteger::PowerOfTen(4932), ExactInteger(1), 6));
  const long double small = ReadLeadingNumber(u"1e-4931").value;
  EXPECT_TRUE(WithinHalfUlps(small, ExactInteger(1), ExactInteger::PowerOfTen(4931), 6));
  // Below the normal range the value loses digits but no failure is raised.
  const long double subnormal = ReadLeadingNumber(u"1e-4940").value;
  EXPECT_GT(subnormal, 0.0L);
  EXPECT_LT(subnormal, kSmallestNormal);
  EXPECT_TRUE(SameExtended(ReadLeadingNumber(u"1e-4952").value, 0.0L));
}

// M after taking each digit as the reader does (× 10 rounded, then + d rounded), computed with
// exact integers.
ExactInteger AccumulateStepByStep(std::string_view digits) {
  ExactInteger m;
  for (char digit : digits) {
    m.MultiplyBy(10);
    m = RoundToExtended(m);
    m.Add(static_cast<std::uint32_t>(digit - '0'));
    m = RoundToExtended(m);
  }
  return m;
}

TEST_F(NumberReader, LongMantissasRoundStepByStepOnceTheyPass2To64) {
  const char* const digitStrings[] = {
      "12345678901234567",          // 17 digits, exact
      "1234567890123456789",        // 19 digits, exact
      "18446744073709551615",       // 2^64 - 1, the last exact one
      "18446744073709551616",       // 2^64
      "18446744073709551617",       // 2^64 + 1: a tie, to the even 2^64
      "18446744073709551619",       // 2^64 + 3: a tie, to the even 2^64 + 4
      "99999999999999999999",       // 20 nines
      "1234567890123456789012345",  // 25 digits
      // Here the rounding of each step gives another value than rounding the exact integer once.
      "67071635982607948077",
      "114151560559444937093",
      "3173060142469406447870",
  };
  for (const char* digits : digitStrings) {
    SCOPED_TRACE(digits);
    const std::string narrow(digits);
    const std::u16string text(narrow.begin(), narrow.end());
    const ExactInteger expected = AccumulateStepByStep(narrow);
    const LeadingNumber number = ReadLeadingNumber(text);
    EXPECT_TRUE(SameExtended(number.value, ToExtended(expected)));
    EXPECT_EQ(number.stop, 0);
    // The same digits with a fraction point are the same M, divided once by an exact power.
    const std::u16string withPoint = text.substr(0, 10) + u"." + text.substr(10);
    EXPECT_TRUE(SameExtended(ReadLeadingNumber(withPoint).value,
                             ToExtended(expected) / kSmallPowersOfTen[text.size() - 10]));
  }
  EXPECT_TRUE(
      SameExtended(ReadLeadingNumber(u"67071635982607948077").value, 67071635982607948080.0L));
}

TEST_F(NumberReader, ReadsAWholeNinetyNineCharacterWindow) {
  const std::u16string digits = u"1" + std::u16string(97, u'0') + u")";
  const LeadingNumber number = ReadLeadingNumber(digits);
  EXPECT_EQ(number.stop, 99);
  EXPECT_TRUE(
      SameExtended(number.value, ToExtended(AccumulateStepByStep("1" + std::string(97, '0')))));
  const std::u16string fraction = u"0." + std::u16string(96, u'0') + u"5";
  EXPECT_EQ(fraction.size(), 99u);
  const LeadingNumber small = ReadLeadingNumber(fraction);
  EXPECT_EQ(small.stop, 0);
  EXPECT_TRUE(WithinHalfUlps(small.value, ExactInteger(5), ExactInteger::PowerOfTen(97), 6));
}

struct MultiplierCase {
  std::u16string text;
  long double factor;
};

void ExpectFactor(const MultiplierCase& c) {
  SCOPED_TRACE("text \"" + Narrow(c.text) + "\"");
  EXPECT_TRUE(SameExtended(ReadMultiplier(c.text), c.factor));
}

TEST_F(MultiplierReader, ReadsTheDocumentedCases) {
  const MultiplierCase cases[] = {
      {u"2", 2.0L},
      {u" 2 ", 2.0L},
      {u"+2", 2.0L},
      {u"-0.5", -0.5L},
      {u"- 2", 0.0L},
      {u"1.5", 1.5L},
      {u"1,5", 0.0L},
      {u".", 0.0L},
      {u"5.", 5.0L},
      {u"", 0.0L},
      {u"1e", 1.0L},
      {u"1e5", 100000.0L},
      {u"1E500", ScaleByPowerOfTen(1.0L, 500)},
      {u"1E5000", 0.0L},
      {u"1E4999", 0.0L},
      {u"1,000", 0.0L},
      {u"e5", 0.0L},
      {u"1 e5", 0.0L},
      {u"$10", 0.0L},
      {u"INF", 0.0L},
  };
  for (const MultiplierCase& c : cases) {
    ExpectFactor(c);
  }
}

TEST_F(MultiplierReader, AcceptsOnlyAWholeNumber) {
  const MultiplierCase cases[] = {
      {u"   ", 0.0L},
      {u"+", 0.0L},
      {u"-", 0.0L},
      {u"-0", -0.0L},
      {u"  -3.25e2  ", -325.0L},
      {u".5", 0.5L},
      {u"5.e2", 500.0L},
      {u"1E+", 1.0L},
      {u"1E-", 1.0L},
      {u"1e+5", 100000.0L},
      {u"2.5E-1", 0.25L},
      {u"\t2", 0.0L},  // a tab is not a blank
      {u"2\t", 0.0L},
      {u"2x", 0.0L},
      {u"1..5", 0.0L},
      {u"1.5.", 0.0L},
      {u"--2", 0.0L},
      {u"2 2", 0.0L},
      {u"\uFF12", 0.0L},  // FULLWIDTH DIGIT TWO
      {u"0.8", 0.8L},
      {u"1.1", 1.1L},
  };
  for (const MultiplierCase& c : cases) {
    ExpectFactor(c);
  }
}

TEST_F(MultiplierReader, ExponentDigitsStopAt500) {
  const MultiplierCase cases[] = {
      {u"1E499", ScaleByPowerOfTen(1.0L, 499)},
      {u"1E0500", ScaleByPowerOfTen(1.0L, 500)},  // the leading zero keeps X below 500
      {u"1E05000", 0.0L},
      {u"1E-500", ScaleByPowerOfTen(1.0L, -500)},
      {u"1E-5000", 0.0L},
      {u"1E4931", ScaleByPowerOfTen(1.0L, 4931)},
      {u"0E4999", 0.0L},   // zero scales without overflow: a number, and it is 0
      {u"1E-4999", 0.0L},  // underflow is accepted: the number is 0
  };
  for (const MultiplierCase& c : cases) {
    ExpectFactor(c);
  }
  const long double subnormal = ReadMultiplier(u"1E-4940");
  EXPECT_GT(subnormal, 0.0L);
  EXPECT_LT(subnormal, kSmallestNormal);
  // Long digit strings could bring such exponents back into range; the text is still no number.
  const std::u16string thousandDigits = u"1" + std::u16string(1000, u'0');
  EXPECT_TRUE(SameExtended(ReadMultiplier(thousandDigits + u"E-5000"), 0.0L));
  EXPECT_GT(ReadMultiplier(thousandDigits + u"E-500"), 1e499L);
}

TEST_F(MultiplierReader, AnOverflowInTheDigitsIsNoNumber) {
  // 10^4932 is still in range when written out in full; one more digit is not.
  const std::u16string inRange = u"1" + std::u16string(4932, u'0');
  EXPECT_TRUE(SameExtended(ReadMultiplier(inRange),
                           ToExtended(AccumulateStepByStep("1" + std::string(4932, '0')))));
  EXPECT_TRUE(SameExtended(ReadMultiplier(inRange + u"0"), 0.0L));
  EXPECT_TRUE(SameExtended(ReadMultiplier(u"-" + inRange + u"0"), 0.0L));
  // Dividing afterwards cannot bring an overflowed M back.
  EXPECT_TRUE(SameExtended(ReadMultiplier(std::u16string(5000, u'9') + u"e-4999"), 0.0L));
}

TEST_F(MultiplierReader, TellsAZeroFactorFromATextThatIsNoNumber) {
  // Every one of these gives 0; only the first group is a number that happens to be 0.
  for (const char16_t* zero : {u"0", u" -0 ", u"0.0e5", u"0E4999", u"1E-4999"}) {
    EXPECT_TRUE(IsMultiplierNumber(zero)) << Narrow(zero);
  }
  for (const char16_t* noNumber :
       {u"", u" ", u"1,5", u"nan", u"NaN", u"INF", u"2x", u"x2", u"- 2", u"1E4999", u"1E5000"}) {
    EXPECT_FALSE(IsMultiplierNumber(noNumber)) << Narrow(noNumber);
  }
  EXPECT_TRUE(IsMultiplierNumber(u"0.5"));
}

TEST_F(MultiplierReader, LeavesTheEnvironmentAsItFoundIt) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_INEXACT | FE_DIVBYZERO);
  EXPECT_TRUE(SameExtended(ReadMultiplier(u"1E4999"), 0.0L));  // overflows inside
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT | FE_DIVBYZERO);

  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_TRUE(SameExtended(ReadMultiplier(u"0.1"), 0.1L));  // inexact inside
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

  ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
  ReadMultiplier(u"1E-4999");  // underflows inside
  EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

#if defined(__GLIBC__)
// Even a caller that turned traps on gets 0 for an overflowing text, not a signal, and finds
// its traps on again afterwards.
TEST_F(MultiplierReader, NeverTrapsAndKeepsTheCallersTraps) {
  fpu_control_t before;
  _FPU_GETCW(before);
  ASSERT_NE(feenableexcept(FE_OVERFLOW | FE_INVALID), -1);
  const long double factor = ReadMultiplier(u"1E4999");
  const int trapsAfter = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_TRUE(SameExtended(factor, 0.0L));
  EXPECT_EQ(trapsAfter, FE_OVERFLOW | FE_INVALID);
  SetFloatingPointEnvironment();
  fpu_control_t after;
  _FPU_GETCW(after);
  EXPECT_EQ(after, before);
}
#endif

}  // namespace
}  // namespace vyx::testing
