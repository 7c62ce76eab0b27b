#include "IniEncoding.h"

#include "Utf8.h"
#include "Windows1252.h"

namespace vyx {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

void AppendUtf16Bytes(std::u16string_view text, bool bigEndian, std::string& out) {
  out.reserve(out.size() + 2 * text.size());
  for (const char16_t unit : text) {
    const auto low = static_cast<char>(unit & 0xFF);
    const auto high = static_cast<char>(unit >> 8);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
}

}  // namespace

IniText DecodeIni(std::string_view bytes) {
  IniText decoded;
  const bool bigEndian = bytes.starts_with(kUtf16BigEndianMark);
  if (bigEndian || bytes.starts_with(kUtf16LittleEndianMark)) {
    decoded.encoding =
        bigEndian ? IniText::Encoding::Utf16BigEndian : IniText::Encoding::Utf16LittleEndian;
    decoded.mark = bytes.substr(0, 2);
    bytes.remove_prefix(2);
    if (bytes.size() % 2 != 0) {
      decoded.tail = bytes.substr(bytes.size() - 1);
      bytes.remove_suffix(1);
    }
    decoded.text.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
      const auto first = static_cast<unsigned char>(bytes[at]);
      const auto second = static_cast<unsigned char>(bytes[at + 1]);
      decoded.text +=
          static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return decoded;
  }
  if (bytes.starts_with(kUtf8Mark)) {
    decoded.mark = kUtf8Mark;
    bytes.remove_prefix(kUtf8Mark.size());
  }
  if (IsWellFormedUtf8(bytes)) {
    decoded.encoding = IniText::Encoding::Utf8;
    AppendUtf16(bytes, decoded.text);
  } else {
    decoded.encoding = IniText::Encoding::Windows1252;
    AppendWindows1252AsUtf16(bytes, decoded.text);
  }
  return decoded;
}

std::string EncodeIni(const IniText& decoded, std::u16string_view text) {
  std::string bytes = decoded.mark;
  switch (decoded.encoding) {
    case IniText::Encoding::Utf8:
      AppendUtf8(text, bytes);
      break;
    case IniText::Encoding::Utf16LittleEndian:
    case IniText::Encoding::Utf16BigEndian:
      AppendUtf16Bytes(text, decoded.encoding == IniText::Encoding::Utf16BigEndian, bytes);
      break;
    case IniText::Encoding::Windows1252:
      if (!AppendUtf16AsWindows1252(text, bytes)) {
        bytes = kUtf16LittleEndianMark;
        AppendUtf16Bytes(text, false, bytes);
        return bytes;
      }
      break;
  }
  return bytes + decoded.tail;
}

}  // namespace vyx
