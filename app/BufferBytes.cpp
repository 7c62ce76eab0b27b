#include "BufferBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Utf8.h"

namespace vyx {
namespace {

bool IsSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// How many bytes the text takes in the buffer. Plain ASCII runs dominate VYX files: they are
// counted four code units at a time.
std::size_t BufferLength(std::u16string_view text) {
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + 4 <= text.size()) {
      std::uint64_t block;
      std::memcpy(&block, text.data() + i, sizeof block);
      if ((block & 0xFF80FF80FF80FF80ULL) == 0) {
        length += 4;
        i += 4;
        continue;
      }
    }
    const char16_t unit = text[i++];
    if (unit < 0x80) {
      length += 1;
    } else if (unit < 0x800) {
      length += 2;
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 &&
               text[i] <= 0xDFFF) {
      length += 4;
      ++i;
    } else {
      length += 3;  // also a lone surrogate, as U+FFFD
    }
  }
  return length;
}

}  // namespace

std::string BufferText(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 2);
  if (text.find_first_of(u"\r\n") == std::u16string_view::npos) {
    AppendUtf8(text, bytes);
    return bytes;
  }
  std::u16string cleaned(text);
  for (char16_t& unit : cleaned) {
    if (unit == u'\r' || unit == u'\n') {
      unit = u'\xFFFD';
    }
  }
  AppendUtf8(cleaned, bytes);
  return bytes;
}

std::optional<ByteChange> ChangeInBytes(std::string_view bytes, std::u16string_view now,
                                        const LineChange& change) {
  const std::size_t start = std::min(change.start, now.size());
  const std::size_t rest = std::min(start + change.removed, now.size());
  for (const std::size_t edge : {start, rest}) {
    if ((edge > 0 && IsSurrogate(now[edge - 1])) || (edge < now.size() && IsSurrogate(now[edge]))) {
      return std::nullopt;
    }
  }
  if (std::memchr(bytes.data(), '\n', bytes.size()) != nullptr ||
      std::memchr(bytes.data(), '\r', bytes.size()) != nullptr) {
    return std::nullopt;
  }
  const std::size_t byteStart = BufferLength(now.substr(0, start));
  const std::string removed = BufferText(now.substr(start, rest - start));
  if (byteStart > bytes.size() || bytes.substr(byteStart, removed.size()) != removed) {
    return std::nullopt;
  }
  return ByteChange{byteStart, removed.size(), BufferText(change.inserted)};
}

std::optional<std::string> SplicedBytes(std::string_view bytes, std::u16string_view now,
                                        const LineChange& change) {
  const std::optional<ByteChange> place = ChangeInBytes(bytes, now, change);
  if (!place) {
    return std::nullopt;
  }
  std::string spliced;
  spliced.reserve(bytes.size() - place->removed + place->inserted.size());
  spliced.append(bytes.substr(0, place->start));
  spliced.append(place->inserted);
  spliced.append(bytes.substr(place->start + place->removed));
  return spliced;
}

}  // namespace vyx
