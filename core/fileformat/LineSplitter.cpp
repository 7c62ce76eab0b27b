#include "LineSplitter.h"

#include <climits>
#include <utility>

#include "Exception.h"
#include "LineScan.h"

namespace vyx {

// The lines as spans of the text's own bytes.
struct LineSplitter::Sink {
  LineSplitter& splitter;

  void Plain(std::size_t, std::size_t) {}
  void LineEnd(std::size_t breakAt, std::size_t next) {
    splitter.AddLine(breakAt);
    splitter.lineStart_ = next;
  }
};

// Room for lines of 24 bytes on average, fewer than VYX files have: growing the list would copy
// it and touch fresh memory for all of it again. Room that is never used is never touched, so it
// takes address space but no memory.
LineSplitter::LineSplitter(LineSpans& lines, std::size_t expectedBytes,
                           std::function<void()> beforeListMoves)
    : lines_(lines), beforeListMoves_(std::move(beforeListMoves)) {
  lines_.Reserve(expectedBytes / 24 + 1);
}

void LineSplitter::AddLine(std::size_t end) {
  if (lines_.Count() == lines_.Capacity() && beforeListMoves_) {
    std::exchange(beforeListMoves_, nullptr)();
  }
  lines_.Add({lineStart_, end - lineStart_});
}

void LineSplitter::SkipByteOrderMark(const unsigned char* bytes, std::size_t arrived) {
  begun_ = true;
  if (arrived >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    at_ = lineStart_ = 3;
  }
  textStart_ = at_;
}

void LineSplitter::SplitArrived(const char* text, std::size_t arrived) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!begun_) {
    if (arrived < 3) {
      return;  // not yet known whether the text begins with a byte-order mark
    }
    SkipByteOrderMark(bytes, arrived);
  }
  Sink sink{*this};
  at_ = ScanLines(bytes, at_, arrived, false, sink);
}

void LineSplitter::Finish(const char* text, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!begun_) {
    SkipByteOrderMark(bytes, size);
  }
  if (size == textStart_) {
    return;  // an empty text has no lines
  }
  Sink sink{*this};
  at_ = ScanLines(bytes, at_, size, true, sink);
  // The text's last line; empty when the text ended with a line break.
  AddLine(size);
  if (lines_.Count() > static_cast<std::size_t>(INT_MAX)) {
    throw Exception("The file has more lines than a document can hold");
  }
}

TextLines SplitIntoLines(FileBytes text) {
  TextLines result{std::move(text), {}};
  LineSplitter splitter(result.lines, result.bytes.size());
  splitter.Finish(result.bytes.data(), result.bytes.size());
  return result;
}

}  // namespace vyx
