#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Exception.h"
#include "TextBytes.h"
#include "Utf8.h"

namespace vyx {

// The most bytes a line break or a character needs to be told apart from what follows:
// U+2028 CR LF.
inline constexpr std::size_t kLineScanLookAhead = 5;

// Scans text[at, end) for the file's line breaks, checking it strictly as UTF-8: a line ends at
// CR, LF or U+2028; one break is U+2028, CR and LF in that order, each at most once. Tells sink
// the line's bytes, Plain(from, count), and each break, LineEnd(breakAt, next) with next where
// the line after it starts. Unless the text is last, stops before the last few bytes whose
// meaning bytes still to come could change. Returns where it stopped. Throws EEncodingError.
template <typename Sink>
std::size_t ScanLines(const unsigned char* text, std::size_t at, std::size_t end, bool last,
                      Sink& sink) {
  using text_bytes::IsLineSeparator;
  using text_bytes::PlainLead;
  using text_bytes::SpecialBytes;
  while (at < end) {
    // Plain text is passed over eight bytes at a time, up to the first byte that needs a look.
    while (at + 8 <= end) {
      const std::uint64_t special = SpecialBytes(text + at);
      if (special != 0) {
        const std::size_t lead = PlainLead(special);
        sink.Plain(at, lead);
        at += lead;
        break;
      }
      sink.Plain(at, 8);
      at += 8;
    }
    if (at >= end) {
      break;
    }
    const unsigned char byte = text[at];
    if (byte == '\n') {
      sink.LineEnd(at, at + 1);
      at += 1;
      continue;
    }
    if (byte < 0x80 && byte != '\r') {
      sink.Plain(at, 1);
      at += 1;
      continue;
    }
    if (!last && end - at < kLineScanLookAhead) {
      break;  // the bytes still to come complete it
    }
    if (byte == '\r') {
      const std::size_t next = (at + 1 < end && text[at + 1] == '\n') ? at + 2 : at + 1;
      sink.LineEnd(at, next);
      at = next;
      continue;
    }
    const std::size_t length = WellFormedSequenceLength(std::string_view(
        reinterpret_cast<const char*>(text) + at, std::min<std::size_t>(4, end - at)));
    if (length == 0) {
      throw EEncodingError();
    }
    if (length == 3 && IsLineSeparator(text + at)) {
      std::size_t next = at + 3;
      if (next < end && text[next] == '\r') {
        ++next;
      }
      if (next < end && text[next] == '\n') {
        ++next;
      }
      sink.LineEnd(at, next);
      at = next;
      continue;
    }
    sink.Plain(at, length);
    at += length;
  }
  return at;
}

}  // namespace vyx
