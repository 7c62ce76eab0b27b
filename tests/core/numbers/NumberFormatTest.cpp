#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ExtendedRealTest.h"
#include "NumberFormat.h"
#include "NumberReader.h"
#include "PowersOfTen.h"

namespace vyx::testing {
namespace {

using NumberFormat = ExtendedRealTest;

struct FormatCase {
  long double value;
  std::u16string text;
};

void ExpectFormats(const FormatCase& c) {
  SCOPED_TRACE(Describe(c.value));
  EXPECT_EQ(Narrow(FormatNumber(c.value)), Narrow(c.text));
}

TEST_F(NumberFormat, WritesTheDocumentedCases) {
  const FormatCase cases[] = {
      {250.0L, u"250"},
      {2.5L, u"2.5"},
      {-0.5L, u"-0.5"},
      {0.0L, u"0"},
      {-0.0L, u"0"},
      {0.0001L, u"0.0001"},
      {0.00001L, u"1E-5"},
      {0.000099999L, u"9.9999E-5"},
      {1.5e-7L, u"1.5E-7"},
      {999999999999999.0L, u"999999999999999"},
      {999999999999999.5L, u"1E15"},
      {1e15L, u"1E15"},
      {1.234567890123456e15L, u"1.23456789012346E15"},
      {1e20L, u"1E20"},
      {3e300L, u"3E300"},
      {1.0L / 3, u"0.333333333333333"},
      {2.0L / 3, u"0.666666666666667"},
      {22.0L / 7, u"3.14285714285714"},
      {kSmallestNormal, u"3.36210314311209E-4932"},
      {kSmallestNormal / 2, u"0"},
      {kSmallestSubnormal, u"0"},
      {kInfinity, u"INF"},
      {-kInfinity, u"-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), u"NAN"},
      {-std::numeric_limits<long double>::quiet_NaN(), u"NAN"},
  };
  for (const FormatCase& c : cases) {
    ExpectFormats(c);
  }
}

TEST_F(NumberFormat, LaysOutFixedAndScientificNotation) {
  const FormatCase cases[] = {
      {1.0L, u"1"},
      {100.0L, u"100"},  // fewer digits than places before the point
      {0.5L, u"0.5"},
      {0.1L, u"0.1"},
      {0.001234L, u"0.001234"},
      {-0.00012L, u"-0.00012"},
      {123456.789L, u"123456.789"},
      {100000000000000.0L, u"100000000000000"},
      {-123456789012345.0L, u"-123456789012345"},
      {123456789012345678.0L, u"1.23456789012346E17"},
      {1.5e-5L, u"1.5E-5"},
      {-2.5e100L, u"-2.5E100"},
      {1e-100L, u"1E-100"},
      {kLargest, u"1.18973149535723E4932"},
      {-kLargest, u"-1.18973149535723E4932"},
      {-1.23456789012345678e-4930L, u"-1.23456789012346E-4930"},  // the longest text, 23
  };
  for (const FormatCase& c : cases) {
    ExpectFormats(c);
  }
}

// Rounding to 15 digits looks at the 16th digit alone, carries through nines, and the notation
// is chosen by the exponent after that rounding.
TEST_F(NumberFormat, RoundsToFifteenDigitsBeforeChoosingTheNotation) {
  const FormatCase cases[] = {
      {1.00000000000000499L, u"1"},
      {1.0000000000000051L, u"1.00000000000001"},
      {9.999999999999995L, u"10"},
      {9.99999999999994L, u"9.99999999999994"},
      {0.00009999999999999995L, u"0.0001"},  // 1E-4 after rounding: fixed notation
      {0.0000999999999999994L, u"9.99999999999994E-5"},
      {999999999999999.4L, u"999999999999999"},
      {99999999999999.95L, u"100000000000000"},
      {123456789012345.5L, u"123456789012346"},  // not to even: the 16th digit 5 rounds up
      {123456789012344.5L, u"123456789012345"},
  };
  for (const FormatCase& c : cases) {
    ExpectFormats(c);
  }
}

// The estimate of the decimal exponent is checked at every power of ten of the range, where it
// is most easily one off: a value within a few units in the last place of 10^n, on either side,
// writes as 1 followed by n places.
TEST_F(NumberFormat, FindsTheDecimalExponentAcrossTheWholeRange) {
  for (int n = -4931; n <= 4932; ++n) {
    const long double nearest = ScaleByPowerOfTen(1.0L, n);
    const long double below = std::nextafter(std::nextafter(nearest, 0.0L), 0.0L);
    const long double above = n == 4932 ? nearest : std::nextafter(nearest, kInfinity);
    std::string expected;
    if (n >= 15 || n < -4) {
      expected = "1E" + std::to_string(n);
    } else if (n >= 0) {
      expected = "1" + std::string(static_cast<std::size_t>(n), '0');
    } else {
      expected = "0." + std::string(static_cast<std::size_t>(-n - 1), '0') + "1";
    }
    for (const long double power : {below, nearest, above}) {
      ASSERT_EQ(Narrow(FormatNumber(power)), expected) << Describe(power);
      ASSERT_EQ(Narrow(FormatNumber(-power)), "-" + expected) << Describe(-power);
    }
  }
}

// Whatever the formatter writes, both readers take back within half a unit of the 15th digit.
TEST_F(NumberFormat, WrittenValuesReadBack) {
  const long double mantissas[] = {1.0L, 1.2345678901234567L, 1.9999999999999999L, 1.5L,
                                   1.0000000000000002L};
  for (long double mantissa : mantissas) {
    for (int binaryExponent = -16382; binaryExponent <= 16383; binaryExponent += 3) {
      const long double x = std::ldexp(mantissa, binaryExponent);
      if (!std::isfinite(x)) {
        continue;
      }
      const std::u16string text = FormatNumber(x);
      ASSERT_LE(text.size(), 23u);
      const LeadingNumber read = ReadLeadingNumber(text);
      ASSERT_EQ(read.stop, 0) << Narrow(text);
      ASSERT_LE(std::fabs(read.value - x), 5.0000001e-15L * x) << Narrow(text);
      ASSERT_TRUE(SameExtended(ReadMultiplier(text), read.value)) << Narrow(text);
      ASSERT_TRUE(SameExtended(ReadLeadingNumber(u"-" + text).value, -read.value));
    }
  }
}

}  // namespace
}  // namespace vyx::testing
