#include "Utf8.h"

#include <cstdint>
#include <cstring>

namespace vyx {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

char* PutThreeBytes(char32_t code, char* target) {
  *target++ = static_cast<char>(0xE0 | (code >> 12));
  *target++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  *target++ = static_cast<char>(0x80 | (code & 0x3F));
  return target;
}

// Encodes text; a lone surrogate goes to keepLoneSurrogate's choice of form.
template <bool keepLoneSurrogate>
void Encode(std::u16string_view text, std::string& out) {
  const std::size_t count = text.size();
  const std::size_t start = out.size();
  // No code unit takes more than three bytes (a pair takes four for two units).
  out.resize(start + 3 * count);
  char* target = out.data() + start;
  std::size_t i = 0;
  while (i < count) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      *target++ = static_cast<char>(unit);
      ++i;
    } else if (unit < 0x800) {
      *target++ = static_cast<char>(0xC0 | (unit >> 6));
      *target++ = static_cast<char>(0x80 | (unit & 0x3F));
      ++i;
    } else if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(text[i + 1])) {
      const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      *target++ = static_cast<char>(0xF0 | (code >> 18));
      *target++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *target++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *target++ = static_cast<char>(0x80 | (code & 0x3F));
      i += 2;
    } else if (!keepLoneSurrogate && (IsHighSurrogate(unit) || IsLowSurrogate(unit))) {
      target = PutThreeBytes(0xFFFD, target);
      ++i;
    } else {
      target = PutThreeBytes(unit, target);
      ++i;
    }
  }
  out.resize(static_cast<std::size_t>(target - out.data()));
}

}  // namespace

std::size_t WellFormedSequenceLength(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char lead = bytes[0];
  if (lead < 0x80) {
    return 1;
  }
  // The second byte's range depends on the lead byte; it rules out overlong forms, surrogates
  // and values above U+10FFFF. Later bytes are plain continuation bytes.
  std::size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) {
      low = 0xA0;
    } else if (lead == 0xED) {
      high = 0x9F;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) {
      low = 0x90;
    } else if (lead == 0xF4) {
      high = 0x8F;
    }
  } else {
    return 0;
  }
  if (text.size() < length || bytes[1] < low || bytes[1] > high) {
    return 0;
  }
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(bytes[k])) {
      return 0;
    }
  }
  return length;
}

void AppendUtf8(std::u16string_view text, std::string& out) {
  Encode<false>(text, out);
}

void AppendStorageUtf8(std::u16string_view text, std::string& out) {
  Encode<true>(text, out);
}

void AppendUtf16(std::string_view storage, std::u16string& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(storage.data());
  const std::size_t count = storage.size();
  const std::size_t start = out.size();
  // Every byte gives at most one code unit, so one allocation covers the line.
  out.resize(start + count);
  char16_t* target = out.data() + start;
  std::size_t i = 0;
  while (i < count) {
    // Plain ASCII runs dominate VYX files: widen them eight bytes at a time.
    while (i + 8 <= count) {
      std::uint64_t block;
      std::memcpy(&block, bytes + i, 8);
      if (block & 0x8080808080808080ULL) {
        break;
      }
      for (int k = 0; k < 8; ++k) {
        *target++ = bytes[i + k];
      }
      i += 8;
    }
    if (i >= count) {
      break;
    }
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      *target++ = lead;
      i += 1;
    } else if (lead < 0xE0) {
      *target++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
      i += 2;
    } else if (lead < 0xF0) {
      *target++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                        (bytes[i + 2] & 0x3F));
      i += 3;
    } else {
      const char32_t code = ((char32_t(lead) & 0x07) << 18) | ((bytes[i + 1] & 0x3F) << 12) |
                            ((bytes[i + 2] & 0x3F) << 6) | (bytes[i + 3] & 0x3F);
      *target++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      *target++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
      i += 4;
    }
  }
  out.resize(static_cast<std::size_t>(target - out.data()));
}

bool HoldsLoneSurrogate(std::string_view storage) {
  // Well-formed UTF-8 never has ED followed by A0 or above; the storage form uses exactly that.
  std::size_t at = storage.find('\xED');
  while (at != std::string_view::npos) {
    if (at + 1 < storage.size() && static_cast<unsigned char>(storage[at + 1]) >= 0xA0) {
      return true;
    }
    at = storage.find('\xED', at + 1);
  }
  return false;
}

void AppendWellFormed(std::string_view storage, std::string& out) {
  std::size_t i = 0;
  while (i < storage.size()) {
    const std::size_t at = storage.find('\xED', i);
    if (at == std::string_view::npos) {
      out.append(storage.substr(i));
      return;
    }
    out.append(storage.substr(i, at - i));
    if (at + 1 < storage.size() && static_cast<unsigned char>(storage[at + 1]) >= 0xA0) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(storage.substr(at, 3));
    }
    i = at + 3;
  }
}

std::size_t Utf8CutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return text.size();
  }
  std::size_t length = limit;
  while (length > 0 && IsContinuation(static_cast<unsigned char>(text[length]))) {
    --length;
  }
  return length;
}

bool IsWellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = WellFormedSequenceLength(text);
    if (length == 0) {
      return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

std::u16string Utf16ReplacingIllFormed(std::string_view text) {
  std::u16string wide;
  while (!text.empty()) {
    const std::size_t length = WellFormedSequenceLength(text);
    if (length == 0) {
      wide += u'\uFFFD';
      text.remove_prefix(1);
    } else {
      AppendUtf16(text.substr(0, length), wide);
      text.remove_prefix(length);
    }
  }
  return wide;
}

bool SearchableAsUtf8(std::u16string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit == 0xFFFD || IsLowSurrogate(unit)) {
      return false;
    }
    if (IsHighSurrogate(unit)) {
      if (at + 1 == text.size() || !IsLowSurrogate(text[at + 1])) {
        return false;
      }
      ++at;
    }
  }
  return true;
}

}  // namespace vyx
