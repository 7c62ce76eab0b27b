#include "EscapedText.h"

#include "Utf8.h"

namespace vyx {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(unsigned value, int digits, std::string& out) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out += kHexDigits[(value >> shift) & 0xF];
  }
}

char32_t CodePoint(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) {
    return lead;
  }
  char32_t code = lead & (0x7F >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return code;
}

bool ChangesTheLine(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\t' || byte == '\n' || byte == '\r') {
      out += '\\';
      out += byte == '\t' ? 't' : byte == '\n' ? 'n' : 'r';
      ++at;
      continue;
    }
    const std::size_t length = WellFormedSequenceLength(text.substr(at));
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      AppendHex(byte, 2, out);
      ++at;
      continue;
    }
    const std::string_view sequence = text.substr(at, length);
    if (const char32_t code = CodePoint(sequence); ChangesTheLine(code)) {
      out += "\\u";
      AppendHex(static_cast<unsigned>(code), 4, out);
    } else {
      out += sequence;
    }
    at += length;
  }
  return out;
}

}  // namespace vyx
