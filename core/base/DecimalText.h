#pragma once

#include <charconv>
#include <string>

namespace vyx {

// Whole numbers in plain decimal digits, never grouped, whatever the locale says.

template <typename Text>
void AppendDecimal(Text& out, long long value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

inline std::string DecimalText(long long value) {
  std::string text;
  AppendDecimal(text, value);
  return text;
}

inline std::u16string DecimalText16(long long value) {
  std::u16string text;
  AppendDecimal(text, value);
  return text;
}

}  // namespace vyx
