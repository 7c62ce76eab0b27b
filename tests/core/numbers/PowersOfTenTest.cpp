#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <string>

#include "ExactInteger.h"
#include "Exception.h"
#include "ExtendedRealTest.h"
#include "PowersOfTen.h"

namespace vyx::testing {
namespace {

using PowersOfTen = ExtendedRealTest;

// The tables come from a generator; here every entry is checked against a rounding of the exact
// power done with integers only.
TEST_F(PowersOfTen, EveryTableEntryIsTheNearestExtendedReal) {
  struct Table {
    const char* name;
    const long double* entries;
    int count;
    int firstPower;
    int step;
  };
  const Table tables[] = {
      {"small", kSmallPowersOfTen.data(), 32, 0, 1},
      {"medium", kMediumPowersOfTen.data(), 15, 32, 32},
      {"large", kLargePowersOfTen.data(), 9, 512, 512},
  };
  for (const Table& table : tables) {
    for (int i = 0; i < table.count; ++i) {
      const int power = table.firstPower + i * table.step;
      SCOPED_TRACE(std::string(table.name) + " table, 10^" + std::to_string(power));
      const ExactInteger exact = ExactInteger::PowerOfTen(power);
      EXPECT_TRUE(SameExtended(table.entries[i], ToExtended(RoundToExtended(exact))));
      // Up to 10^27 the power itself fits the 64-bit significand (5^27 < 2^63).
      EXPECT_EQ(RoundToExtended(exact) == exact, power <= 27);
    }
  }
}

// Accuracy over the whole range: a wrong table, a wrong index into one or a multiplication where
// a division belongs is off by orders of magnitude; three rounded steps on rounded entries stay
// within a few units in the last place.
TEST_F(PowersOfTen, ScalesCloseToTheExactPowerOverTheWholeRange) {
  constexpr int kHalfUlps = 6;  // three roundings plus up to three rounded table entries
  ExactInteger power(1);
  const ExactInteger one(1);
  for (int n = 1; n <= 4932; ++n) {
    power.MultiplyBy(10);
    SCOPED_TRACE("n = " + std::to_string(n));
    const long double up = ScaleByPowerOfTen(1.0L, n);
    ASSERT_TRUE(WithinHalfUlps(up, power, one, kHalfUlps)) << Describe(up);
    // 10^-4931 is the last power above the smallest normal value; 7 × 10^4932 overflows.
    if (n <= 4931) {
      const long double upSeven = ScaleByPowerOfTen(7.0L, n);
      ASSERT_TRUE(WithinHalfUlps(upSeven, power * ExactInteger(7), one, kHalfUlps));
      const long double down = ScaleByPowerOfTen(1.0L, -n);
      ASSERT_TRUE(WithinHalfUlps(down, one, power, kHalfUlps)) << Describe(down);
    }
    if (n <= 27) {
      EXPECT_TRUE(WithinHalfUlps(up, power, one, 0)) << "10^" << n << " is exact";
    }
  }
}

TEST_F(PowersOfTen, ExactPowersGiveExactProducts) {
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(1.5L, 3), 1500.0L));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(-2.5L, 3), -2500.0L));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(15.0L, -1), 1.5L));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(123456789.0L, -8), 1.23456789L));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(1.0L, 27), 1e27L));
}

TEST_F(PowersOfTen, SaturatesAtTheOuterExponents) {
  struct Case {
    long double x;
    std::int32_t n;
    long double expected;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const Case cases[] = {
      {5.0L, 0, 5.0L},
      {-0.0L, 0, -0.0L},
      {kInfinity, 0, kInfinity},
      {nan, 0, nan},
      // From 5120 on the result is +infinity whatever x is, zero and negative x included.
      {1.0L, 5120, kInfinity},
      {0.0L, 5120, kInfinity},
      {-3.0L, 5120, kInfinity},
      {1.0L, std::numeric_limits<std::int32_t>::max(), kInfinity},
      // From -5120 down it is +0, whatever x is.
      {1.0L, -5120, 0.0L},
      {-3.0L, -5120, 0.0L},
      {kLargest, -5120, 0.0L},
      {1.0L, std::numeric_limits<std::int32_t>::min(), 0.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.x) + " × 10^" + std::to_string(c.n));
    EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(c.x, c.n), c.expected));
  }
}

TEST_F(PowersOfTen, OverflowIsAFailure) {
  struct Case {
    long double x;
    std::int32_t n;
  };
  const Case cases[] = {
      {1.0L, 4933}, {-1.0L, 4933}, {1.0L, 5119}, {kLargest, 1}, {2e4931L, 1}, {1e-10L, 4943},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.x) + " × 10^" + std::to_string(c.n));
    try {
      ScaleByPowerOfTen(c.x, c.n);
      ADD_FAILURE() << "no failure";
    } catch (const EOverflow& failure) {
      EXPECT_STREQ(failure.what(), "Floating point overflow");
    }
  }
}

// The biggest exponent below saturation is fine when x is small enough, and the steps leave the
// range only when the result does (they multiply in increasing order).
TEST_F(PowersOfTen, LargeExponentsWithSmallValuesStayInRange) {
  const long double result = ScaleByPowerOfTen(1e-200L, 5119);
  EXPECT_TRUE(WithinHalfUlps(result, ExactInteger::PowerOfTen(4919), ExactInteger(1), 8));
  EXPECT_TRUE(std::isfinite(ScaleByPowerOfTen(1.0L, 4932)));
  const long double fromTiny = ScaleByPowerOfTen(1e-4900L, 5100);  // all three tables
  EXPECT_NEAR(static_cast<double>(fromTiny / 1e200L), 1.0, 1e-15);
}

TEST_F(PowersOfTen, UnderflowIsSilent) {
  const long double subnormal = ScaleByPowerOfTen(1.0L, -4940);
  EXPECT_GT(subnormal, 0.0L);
  EXPECT_LT(subnormal, kSmallestNormal);
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(1.0L, -4960), 0.0L));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(-1.0L, -4960), -0.0L));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(1e10L, -5119), 0.0L));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTen(kSmallestNormal, -1), kSmallestNormal / 10));
}

TEST_F(PowersOfTen, UncheckedScalingOnlyRaisesTheFlag) {
  ClearFloatingPointStatus();
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTenUnchecked(1.0L, 4933), kInfinity));
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_TRUE(SameExtended(ScaleByPowerOfTenUnchecked(-1.0L, 4933), -kInfinity));
}

}  // namespace
}  // namespace vyx::testing
