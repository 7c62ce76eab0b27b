#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vyx::fuzz {

// A property that does not hold: prints what and where, then aborts, so that libFuzzer keeps the
// input as a finding.
[[noreturn]] void PropertyFailed(const char* file, int line, const std::string& what);

// The text readable in a failure report: printable ASCII as it is, everything else as \uXXXX.
std::string Show(std::u16string_view text);
std::string Show(std::string_view bytes);

// Bit for bit, so that -0 and +0, or two NaNs, are told apart or matched exactly.
bool SameBits(long double a, long double b);
std::string Show(long double x);

}  // namespace vyx::fuzz

#define VYX_REQUIRE(condition, what)                           \
  do {                                                         \
    if (!(condition)) {                                        \
      ::vyx::fuzz::PropertyFailed(__FILE__, __LINE__, (what)); \
    }                                                          \
  } while (false)
