#pragma once

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <vector>

namespace vyx::testing {

// Non-negative integers of any size, for checking extended-real results against exact values
// computed independently of the floating-point unit.
class ExactInteger {
 public:
  ExactInteger() = default;
  explicit ExactInteger(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }

  static ExactInteger PowerOfTen(int n) {
    ExactInteger result(1);
    for (int i = 0; i < n; ++i) {
      result.MultiplyBy(10);
    }
    return result;
  }

  // The value of a finite, non-negative extended real: significand × 2^exponent.
  struct Extended {
    std::uint64_t significand;  // 2^63 <= significand < 2^64 for normal values
    int exponent;
  };
  static Extended Decompose(long double x) {
    int binaryExponent = 0;
    const long double fraction = std::frexp(x, &binaryExponent);  // x = fraction × 2^e
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), binaryExponent - 64};
  }

  bool IsZero() const { return limbs_.empty(); }

  int BitLength() const {
    if (limbs_.empty()) {
      return 0;
    }
    int bits = 32 * static_cast<int>(limbs_.size() - 1);
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) {
      ++bits;
    }
    return bits;
  }

  bool Bit(int index) const {
    const auto limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
  }

  bool AnyBitBelow(int index) const {
    const auto wholeLimbs = std::min(static_cast<std::size_t>(index / 32), limbs_.size());
    for (std::size_t i = 0; i < wholeLimbs; ++i) {
      if (limbs_[i] != 0) {
        return true;
      }
    }
    for (int i = 32 * static_cast<int>(wholeLimbs); i < index; ++i) {
      if (Bit(i)) {
        return true;
      }
    }
    return false;
  }

  // The bits from lowest upward, at most 64 of them.
  std::uint64_t Bits(int lowest, int count) const {
    std::uint64_t result = 0;
    for (int i = count - 1; i >= 0; --i) {
      result = (result << 1) | (Bit(lowest + i) ? 1 : 0);
    }
    return result;
  }

  void MultiplyBy(std::uint32_t factor) { MultiplyAdd(factor, 0); }
  void Add(std::uint32_t addend) { MultiplyAdd(1, addend); }

  ExactInteger operator*(const ExactInteger& other) const {
    ExactInteger result;
    result.limbs_.assign(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
        const std::uint64_t sum =
            static_cast<std::uint64_t>(limbs_[i]) * other.limbs_[j] + result.limbs_[i + j] + carry;
        result.limbs_[i + j] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
      }
      result.limbs_[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    result.Trim();
    return result;
  }

  ExactInteger ShiftedLeft(int bits) const {
    ExactInteger result;
    if (IsZero()) {
      return result;
    }
    result.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
    const int shift = bits % 32;
    std::uint32_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      result.limbs_.push_back(static_cast<std::uint32_t>((limb << shift) | carry));
      carry = shift == 0 ? 0 : limb >> (32 - shift);
    }
    result.limbs_.push_back(carry);
    result.Trim();
    return result;
  }

  // |a - b|.
  friend ExactInteger Distance(const ExactInteger& a, const ExactInteger& b) {
    const bool aLarger = a >= b;
    const ExactInteger& larger = aLarger ? a : b;
    const ExactInteger& smaller = aLarger ? b : a;
    ExactInteger result = larger;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < result.limbs_.size(); ++i) {
      std::int64_t digit = static_cast<std::int64_t>(result.limbs_[i]) - borrow -
                           (i < smaller.limbs_.size() ? smaller.limbs_[i] : 0);
      borrow = digit < 0 ? 1 : 0;
      result.limbs_[i] = static_cast<std::uint32_t>(digit + (borrow << 32));
    }
    result.Trim();
    return result;
  }

  friend std::strong_ordering operator<=>(const ExactInteger& a, const ExactInteger& b) {
    if (a.limbs_.size() != b.limbs_.size()) {
      return a.limbs_.size() <=> b.limbs_.size();
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) {
        return a.limbs_[i] <=> b.limbs_[i];
      }
    }
    return std::strong_ordering::equal;
  }
  friend bool operator==(const ExactInteger& a, const ExactInteger& b) = default;

 private:
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    Trim();
  }

  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) {
      limbs_.pop_back();
    }
  }

  std::vector<std::uint32_t> limbs_;  // least significant first
};

// The extended real nearest to an integer, ties to even, as an exact integer again.
inline ExactInteger RoundToExtended(const ExactInteger& value) {
  const int excess = value.BitLength() - 64;
  if (excess <= 0) {
    return value;
  }
  std::uint64_t significand = value.Bits(excess, 64);
  const bool half = value.Bit(excess - 1);
  const bool aboveHalf = half && value.AnyBitBelow(excess - 1);
  if (aboveHalf || (half && (significand & 1) != 0)) {
    if (significand == UINT64_MAX) {
      return ExactInteger(1).ShiftedLeft(excess + 64);
    }
    ++significand;
  }
  return ExactInteger(significand).ShiftedLeft(excess);
}

// An integer that is an extended real (at most 64 significant bits) as that extended real.
inline long double ToExtended(const ExactInteger& value) {
  const int excess = std::max(value.BitLength() - 64, 0);
  return std::ldexp(static_cast<long double>(value.Bits(excess, 64)), excess);
}

// True when the finite, positive x lies within halfUlps halves of its own unit in the last place
// of numerator / denominator: with halfUlps = 1, x is the correctly rounded quotient.
inline bool WithinHalfUlps(long double x, const ExactInteger& numerator,
                           const ExactInteger& denominator, int halfUlps) {
  const ExactInteger::Extended parts = ExactInteger::Decompose(x);
  // |s × 2^e - num / den| <= halfUlps × 2^(e-1), multiplied through by 2 × den × 2^-e.
  ExactInteger lhs = ExactInteger(parts.significand) * denominator;
  ExactInteger rhs = numerator;
  if (parts.exponent >= 0) {
    lhs = lhs.ShiftedLeft(parts.exponent);
  } else {
    rhs = rhs.ShiftedLeft(-parts.exponent);
  }
  ExactInteger bound = denominator * ExactInteger(static_cast<std::uint64_t>(halfUlps));
  if (parts.exponent >= 0) {
    bound = bound.ShiftedLeft(parts.exponent);
  }
  return Distance(lhs, rhs).ShiftedLeft(1) <= bound;
}

}  // namespace vyx::testing
