#include "TextLines.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "Exception.h"
#include "TextBytes.h"
#include "Utf8.h"

namespace vyx {
namespace {

using text_bytes::IsLineSeparator;
using text_bytes::PlainLead;
using text_bytes::SpecialBytes;

}  // namespace

TextLines SplitIntoLines(FileBytes text) {
  TextLines result{std::move(text), {}};
  const auto* bytes = reinterpret_cast<const unsigned char*>(result.bytes.data());
  const std::size_t end = result.bytes.size();
  std::size_t at = 0;
  if (end >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    at = 3;
  }
  if (at == end) {
    return result;
  }
  LargeVector<LineSpan>& lines = result.lines;
  // Room for lines of 24 bytes on average, fewer than VYX files have: growing the list would
  // copy it and touch fresh memory for all of it again. Room that is never used is never touched,
  // so it takes address space but no memory.
  lines.reserve((end - at) / 24 + 1);
  std::size_t lineStart = at;
  auto endLine = [&](std::size_t breakAt) { lines.push_back({lineStart, breakAt - lineStart}); };
  while (at < end) {
    // Plain text is passed over eight bytes at a time, up to the first byte that needs a look.
    while (at + 8 <= end) {
      const std::uint64_t special = SpecialBytes(bytes + at);
      if (special != 0) {
        at += PlainLead(special);
        break;
      }
      at += 8;
    }
    if (at >= end) {
      break;
    }
    const unsigned char byte = bytes[at];
    if (byte == '\n') {
      endLine(at);
      at += 1;
      lineStart = at;
    } else if (byte == '\r') {
      endLine(at);
      at += (at + 1 < end && bytes[at + 1] == '\n') ? 2 : 1;
      lineStart = at;
    } else if (byte < 0x80) {
      at += 1;
    } else {
      const std::size_t length = WellFormedSequenceLength(
          std::string_view(result.bytes.data() + at, std::min<std::size_t>(4, end - at)));
      if (length == 0) {
        throw EEncodingError();
      }
      if (length == 3 && IsLineSeparator(bytes + at)) {
        endLine(at);
        at += 3;
        if (at < end && bytes[at] == '\r') {
          ++at;
        }
        if (at < end && bytes[at] == '\n') {
          ++at;
        }
        lineStart = at;
      } else {
        at += length;
      }
    }
  }
  // The text's last line; empty when the text ended with a line break.
  endLine(end);
  if (lines.size() > static_cast<std::size_t>(INT_MAX)) {
    throw Exception("The file has more lines than a document can hold");
  }
  return result;
}

}  // namespace vyx
