#include "PowersOfTen.h"

#include <limits>

#include "FloatingPoint.h"

namespace vyx {

long double ScaleByPowerOfTenUnchecked(long double x, std::int32_t n) {
  if (n == 0) {
    return x;
  }
  if (n >= kSaturatingExponent) {
    return std::numeric_limits<long double>::infinity();
  }
  if (n <= -kSaturatingExponent) {
    return 0.0L;
  }
  const std::int32_t magnitude = n < 0 ? -n : n;
  const long double small = kSmallPowersOfTen[magnitude % 32];
  const std::int32_t medium = (magnitude / 32) % 16;
  const std::int32_t large = magnitude / 512;
  // Each step goes through the barrier so that the optimiser neither folds a table entry into
  // a constant product nor merges the steps: every one must round, and raise its flags, here.
  long double result = FloatingPointBarrier(x);
  if (n > 0) {
    result = FloatingPointBarrier(result * small);
    if (medium != 0) {
      result = FloatingPointBarrier(result * kMediumPowersOfTen[medium - 1]);
    }
    if (large != 0) {
      result = FloatingPointBarrier(result * kLargePowersOfTen[large - 1]);
    }
  } else {
    result = FloatingPointBarrier(result / small);
    if (medium != 0) {
      result = FloatingPointBarrier(result / kMediumPowersOfTen[medium - 1]);
    }
    if (large != 0) {
      result = FloatingPointBarrier(result / kLargePowersOfTen[large - 1]);
    }
  }
  return result;
}

long double ScaleByPowerOfTen(long double x, std::int32_t n) {
  ClearFloatingPointStatus();
  const long double result = ScaleByPowerOfTenUnchecked(x, n);
  CheckFloatingPointStatus();
  return result;
}

}  // namespace vyx
