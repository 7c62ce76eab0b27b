#pragma once

#include <charconv>
#include <string>

namespace vyx {

// Whole numbers in plain decimal digits, never grouped, whatever the locale says.
inline std::string DecimalText(long long value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

inline std::u16string DecimalText16(long long value) {
  std::string narrow = DecimalText(value);
  return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace vyx
