#include "TextFileReader.h"

#include <climits>

#include "Exception.h"
#include "LineScan.h"

namespace vyx {
namespace {

// The lines as spans of the text's own bytes.
struct SpanSink {
  LineSpans& lines;
  std::size_t lineStart;

  void Plain(std::size_t, std::size_t) {}
  void LineEnd(std::size_t breakAt, std::size_t next) {
    lines.Add({lineStart, breakAt - lineStart});
    lineStart = next;
  }
};

}  // namespace

TextLines SplitIntoLines(FileBytes bytes) {
  TextLines text{std::move(bytes), {}};
  const auto* data = reinterpret_cast<const unsigned char*>(text.bytes.data());
  const std::size_t size = text.bytes.size();
  const std::size_t start =
      size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
  if (size == start) {
    return text;  // an empty text has no lines
  }
  // Room for lines of 24 bytes on average, fewer than VYX files have: growing the list would copy
  // it and touch fresh memory for all of it again. Room that is never used is never touched, so
  // it takes address space but no memory.
  text.lines.Reserve(size / 24 + 1);
  SpanSink sink{text.lines, start};
  ScanLines(data, start, size, true, sink);
  // The text's last line; empty when the text ended with a line break.
  text.lines.Add({sink.lineStart, size - sink.lineStart});
  if (text.lines.Count() > static_cast<std::size_t>(INT_MAX)) {
    throw Exception("The file has more lines than a document can hold");
  }
  return text;
}

TextLines ReadTextLines(ReadableFile& file) {
  return SplitIntoLines(file.ReadAll());
}

}  // namespace vyx
