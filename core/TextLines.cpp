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

// The most any step of the split looks ahead of the byte it stands on: the eight bytes scanned
// at once, or U+2028 followed by CR LF.
constexpr std::size_t kLookAhead = 8;

}  // namespace

LineSplitter::LineSplitter(LargeVector<LineSpan>& lines, std::size_t expectedBytes)
    : lines_(lines), expectedBytes_(expectedBytes) {}

void LineSplitter::SkipByteOrderMark(const unsigned char* bytes, std::size_t arrived) {
  begun_ = true;
  if (arrived >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    at_ = lineStart_ = 3;
  }
  textStart_ = at_;
  // Room for lines of 24 bytes on average, fewer than VYX files have: growing the list would
  // copy it and touch fresh memory for all of it again. Room that is never used is never touched,
  // so it takes address space but no memory.
  if (expectedBytes_ > at_) {
    lines_.reserve((expectedBytes_ - at_) / 24 + 1);
  }
}

void LineSplitter::SplitArrived(const char* text, std::size_t arrived) {
  if (arrived < kLookAhead + 3) {
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!begun_) {
    SkipByteOrderMark(bytes, arrived);
  }
  SplitBefore(bytes, arrived - kLookAhead, arrived);
}

void LineSplitter::Finish(const char* text, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!begun_) {
    SkipByteOrderMark(bytes, size);
  }
  if (size == textStart_) {
    return;  // an empty text has no lines
  }
  SplitBefore(bytes, size, size);
  // The text's last line; empty when the text ended with a line break.
  lines_.push_back({lineStart_, size - lineStart_});
  if (lines_.size() > static_cast<std::size_t>(INT_MAX)) {
    throw Exception("The file has more lines than a document can hold");
  }
}

// Splits from at_ up to stop; bytes up to end may be looked at.
void LineSplitter::SplitBefore(const unsigned char* bytes, std::size_t stop, std::size_t end) {
  std::size_t at = at_;
  std::size_t lineStart = lineStart_;
  auto endLine = [&](std::size_t breakAt) { lines_.push_back({lineStart, breakAt - lineStart}); };
  while (at < stop) {
    // Plain text is passed over eight bytes at a time, up to the first byte that needs a look.
    while (at < stop && at + 8 <= end) {
      const std::uint64_t special = SpecialBytes(bytes + at);
      if (special != 0) {
        at += PlainLead(special);
        break;
      }
      at += 8;
    }
    if (at >= stop) {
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
      const std::size_t length = WellFormedSequenceLength(std::string_view(
          reinterpret_cast<const char*>(bytes) + at, std::min<std::size_t>(4, end - at)));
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
  at_ = at;
  lineStart_ = lineStart;
}

TextLines SplitIntoLines(FileBytes text) {
  TextLines result{std::move(text), {}};
  LineSplitter splitter(result.lines, result.bytes.size());
  splitter.Finish(result.bytes.data(), result.bytes.size());
  return result;
}

}  // namespace vyx
