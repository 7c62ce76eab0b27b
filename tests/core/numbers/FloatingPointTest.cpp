#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "Exception.h"
#include "ExtendedRealTest.h"
#include "FloatingPoint.h"

#if defined(__GLIBC__)
#include <fpu_control.h>
#endif

namespace vyx::testing {
namespace {

using FloatingPoint = ExtendedRealTest;

TEST_F(FloatingPoint, FailingProductsThrowWithTheirMessages) {
  struct Case {
    long double a;
    long double b;
    const char* message;
  };
  const Case cases[] = {
      {kLargest, 2.0L, "Floating point overflow"},
      {-kLargest, 2.0L, "Floating point overflow"},
      {1e2500L, -1e2500L, "Floating point overflow"},
      {kInfinity, 0.0L, "Invalid floating point operation"},
      {0.0L, -kInfinity, "Invalid floating point operation"},
      {-kInfinity, -0.0L, "Invalid floating point operation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.a) + " × " + Describe(c.b));
    try {
      MultiplyChecked(c.a, c.b);
      ADD_FAILURE() << "no failure";
    } catch (const EMathError& failure) {
      EXPECT_STREQ(failure.what(), c.message);
    }
  }
  EXPECT_THROW(MultiplyChecked(kLargest, kLargest), EOverflow);
  EXPECT_THROW(MultiplyChecked(kInfinity, 0.0L), EInvalidOp);
}

TEST_F(FloatingPoint, SumsFailUnderTheProductsRules) {
  struct Case {
    long double a;
    long double b;
    const char* message;  // nullptr: no failure, and the sum is exact here
  };
  const Case cases[] = {
      {kLargest, kLargest, "Floating point overflow"},
      {-kLargest, -kLargest, "Floating point overflow"},
      {kInfinity, -kInfinity, "Invalid floating point operation"},
      {kInfinity, 1.0L, nullptr},
      {kLargest, -kLargest, nullptr},
      {-1.0L, 1.0L, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.a) + " + " + Describe(c.b));
    try {
      const long double sum = AddChecked(c.a, c.b);
      EXPECT_EQ(c.message, nullptr) << "no failure";
      EXPECT_TRUE(SameExtended(sum, c.a + c.b));
    } catch (const EMathError& failure) {
      ASSERT_NE(c.message, nullptr) << failure.what();
      EXPECT_STREQ(failure.what(), c.message);
    }
    SetFloatingPointEnvironment();
  }
}

TEST_F(FloatingPoint, OtherProductsPassSilently) {
  struct Case {
    long double a;
    long double b;
    long double expected;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const Case cases[] = {
      {kInfinity, 2.0L, kInfinity},
      {kInfinity, -0.5L, -kInfinity},
      {3.0L, -0.0L, -0.0L},
      {kLargest, 1.0L, kLargest},
      {kSmallestNormal, 0.5L, kSmallestNormal / 2},  // underflow to a subnormal value
      {kSmallestSubnormal, 0.5L, 0.0L},              // underflow to zero (a tie, to even)
      {-kSmallestSubnormal, 0.75L, -kSmallestSubnormal},
      {1e-3000L, 1e-3000L, 0.0L},
      {nan, 2.0L, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.a) + " × " + Describe(c.b));
    EXPECT_TRUE(SameExtended(MultiplyChecked(c.a, c.b), c.expected));
  }
}

// (1 + 2^-63)^2 = 1 + 2^-62 + 2^-126: to nearest with a 64-bit significand that is 1 + 2^-62.
// A 53-bit significand would give 1, rounding upwards 1 + 2^-62 + 2^-63.
TEST_F(FloatingPoint, ProductsUseTheFullSignificandAndRoundToNearest) {
  const long double justAboveOne = 1.0L + std::ldexp(1.0L, -63);
  EXPECT_TRUE(
      SameExtended(MultiplyChecked(justAboveOne, justAboveOne), 1.0L + std::ldexp(1.0L, -62)));
  // 3 × (1 + 2^-63) lies halfway between two neighbours; the even one wins.
  EXPECT_TRUE(SameExtended(MultiplyChecked(3.0L, justAboveOne), 3.0L + std::ldexp(1.0L, -61)));
}

#if defined(__GLIBC__)
// Some library of the process may have changed the unit's settings; start-up and the failure
// handler put them right again.
TEST_F(FloatingPoint, SettingTheEnvironmentRepairsPrecisionRoundingTrapsAndFlags) {
  const long double justAboveOne = 1.0L + std::ldexp(1.0L, -63);
  fpu_control_t word = _FPU_DOUBLE | _FPU_RC_UP | (_FPU_DEFAULT & 0x3F & ~_FPU_MASK_OM);
  _FPU_SETCW(word);
  // With double precision the product rounds to 53 bits: proves the setting took effect.
  const long double wrong =
      FloatingPointBarrier(FloatingPointBarrier(justAboveOne) * FloatingPointBarrier(3.0L));
  std::feraiseexcept(FE_INVALID);
  SetFloatingPointEnvironment();
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_NE(wrong, 3.0L + std::ldexp(1.0L, -61));
  EXPECT_TRUE(
      SameExtended(MultiplyChecked(justAboveOne, justAboveOne), 1.0L + std::ldexp(1.0L, -62)));
  // The overflow trap was unmasked above; now it is a failure by flag, not a signal.
  EXPECT_THROW(MultiplyChecked(kLargest, 2.0L), EOverflow);
  fpu_control_t after;
  _FPU_GETCW(after);
  EXPECT_EQ(after & 0x0F3F, 0x033F);  // extended precision, to nearest, all masked
}
#endif

// Raises the flags the way the program's own arithmetic does: with long double operations, which
// run on the x87 unit. (The C library raises some flags on the SSE unit instead.)
void RaiseOnX87(int flags) {
  auto operate = [](long double a, long double b, bool divide) {
    FloatingPointBarrier(divide ? FloatingPointBarrier(a) / FloatingPointBarrier(b)
                                : FloatingPointBarrier(a) * FloatingPointBarrier(b));
  };
  if (flags & FE_INVALID) {
    operate(kInfinity, 0.0L, false);
  }
  if (flags & FE_DIVBYZERO) {
    operate(1.0L, 0.0L, true);
  }
  if (flags & FE_OVERFLOW) {
    operate(kLargest, 2.0L, false);
  }
  if (flags & FE_UNDERFLOW) {
    operate(std::numeric_limits<long double>::min(), 0.5L, false);
  }
  if (flags & FE_INEXACT) {
    operate(1.0L, 3.0L, true);
  }
}

TEST_F(FloatingPoint, StatusFlagsMapToTheirFailures) {
  struct Case {
    int flags;
    const char* message;  // nullptr: no failure
  };
  const Case cases[] = {
      {FE_OVERFLOW, "Floating point overflow"},
      {FE_INVALID, "Invalid floating point operation"},
      {FE_DIVBYZERO, "Floating point division by zero"},
      {FE_UNDERFLOW, nullptr},
      {FE_INEXACT, nullptr},
      {FE_UNDERFLOW | FE_INEXACT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    ClearFloatingPointStatus();
    RaiseOnX87(c.flags);
    if (c.message == nullptr) {
      EXPECT_NO_THROW(CheckFloatingPointStatus());
      continue;
    }
    try {
      CheckFloatingPointStatus();
      ADD_FAILURE() << "no failure";
    } catch (const EMathError& failure) {
      EXPECT_STREQ(failure.what(), c.message);
    }
  }
  ClearFloatingPointStatus();
  EXPECT_NO_THROW(CheckFloatingPointStatus());
}

// A flag left over from earlier work must not fail the next product.
TEST_F(FloatingPoint, EarlierFlagsDoNotFailALaterProduct) {
  RaiseOnX87(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_TRUE(SameExtended(MultiplyChecked(2.0L, 3.0L), 6.0L));
}

// Shaped like a checked operation: clear the flags, multiply, test, and use the product only
// afterwards. The compiler takes floating-point arithmetic to be free of side effects: without
// the barrier, g++ -O2 moves the multiplication below the flag test here, and the failure goes
// unseen. Kept out of line so that the operands are unknown to the optimiser.
[[gnu::noinline]] int FlagsOfProduct(long double a, long double b, long double& product) {
  ClearFloatingPointStatus();
  const long double result =
      FloatingPointBarrier(FloatingPointBarrier(a) * FloatingPointBarrier(b));
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  product = result;
  return raised;
}

TEST_F(FloatingPoint, TheBarrierKeepsArithmeticBetweenClearingAndTesting) {
  long double product = 0.0L;
  EXPECT_TRUE(FlagsOfProduct(kLargest, 4.0L, product) & FE_OVERFLOW);
  EXPECT_TRUE(SameExtended(product, kInfinity));
  EXPECT_TRUE(FlagsOfProduct(kInfinity, 0.0L, product) & FE_INVALID);
  EXPECT_TRUE(std::isnan(product));
  EXPECT_FALSE(FlagsOfProduct(2.0L, 3.0L, product) & (FE_OVERFLOW | FE_INVALID));
}

}  // namespace
}  // namespace vyx::testing
