#include "Windows1252.h"

namespace vyx {
namespace {

// The bytes 80 to 9F; from A0 on the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

}  // namespace

void AppendWindows1252AsUtf16(std::string_view bytes, std::u16string& out) {
  out.reserve(out.size() + bytes.size());
  for (const char byte : bytes) {
    // Where char is signed, byte 80 would be negative without this cast and miss the range check.
    const auto code = static_cast<unsigned char>(byte);
    // Byte 85 takes entry 5, U+2026; byte E9 stays U+00E9.
    out += (code >= 0x80 && code < 0xA0) ? kHighControls[code - 0x80] : char16_t{code};
  }
}

bool AppendUtf16AsWindows1252(std::u16string_view text, std::string& out) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      bytes += static_cast<char>(unit);
      continue;
    }
    int byte = 0x80;
    while (byte < 0xA0 && kHighControls[byte - 0x80] != unit) {
      ++byte;
    }
    if (byte == 0xA0) {
      return false;
    }
    bytes += static_cast<char>(byte);
  }
  out += bytes;
  return true;
}

}  // namespace vyx
