/*
 * Reports a failed property on stderr and aborts, and turns text, bytes and extended reals into
 * the strings such reports quote.
 */
#include "FuzzSupport.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vyx::fuzz {

void PropertyFailed(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "\nProperty failed at %s:%d: %s\n", file, line, what.c_str());
  std::fflush(stderr);
  std::abort();
}

namespace {

template <typename Unit>
std::string ShowUnits(std::basic_string_view<Unit> text, const char* format) {
  std::string shown;
  for (const Unit unit : text) {
    // Going through the unsigned type first avoids sign extension where char is signed: byte 0xE9
    // gives \xE9, not \xFFFFFFE9.
    const auto code = static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(unit));
    // The backslash is escaped too, so one in the output always starts an escape.
    if (code >= 0x20 && code < 0x7F && code != '\\') {
      shown += static_cast<char>(code);
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, format, code);
      shown += escaped;
    }
  }
  return '"' + shown + '"';
}

}  // namespace

std::string Show(std::u16string_view text) {
  return ShowUnits(text, "\\u%04X");
}

std::string Show(std::string_view bytes) {
  return ShowUnits(bytes, "\\x%02X");
}

bool SameBits(long double a, long double b) {
  // Only the ten bytes of the 80-bit format; the padding after them is undefined.
  return std::memcmp(&a, &b, 10) == 0;
}

std::string Show(long double x) {
  char text[64];
  // 21 significant digits tell any two finite 80-bit values apart; to_chars writes no terminator,
  // so result.ptr marks the end.
  const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 20);
  return std::string(text, result.ptr);
}

}  // namespace vyx::fuzz
