#pragma once

#include <cstddef>
#include <functional>

#include "LargeMemory.h"
#include "LineSpans.h"

namespace vyx {

// A file's text, checked and split into lines but not yet copied anywhere: the lines are spans
// of the file's own bytes, so a document can take them over without converting them.
struct TextLines {
  FileBytes bytes;  // well-formed UTF-8; may still begin with the byte-order mark
  LineSpans lines;
};

// Drops a leading EF BB BF once, checks the rest strictly as UTF-8 and splits it into lines:
// a line ends at CR, LF or U+2028; one break is U+2028, CR and LF in that order, each at most
// once; a text that ends with a break gets one more, empty, line; an empty text has no lines.
// Throws EEncodingError for bytes that are not well-formed UTF-8.
TextLines SplitIntoLines(FileBytes bytes);

// The same split made while the text is still arriving: each call is given the text's first
// byte and how many have arrived so far, which may be in another place than the time before (a
// buffer that grew) but must hold the same bytes. A run of bytes at the end waits for the next
// call, as it may be the start of a line break or a character that goes on after it.
class LineSplitter {
 public:
  // The lines go to lines; expectedBytes, the text's likely size, sizes the list here, once.
  // beforeListMoves, if given, is called once, before the list outgrows that room and moves.
  LineSplitter(LineSpans& lines, std::size_t expectedBytes,
               std::function<void()> beforeListMoves = {});

  void SplitArrived(const char* text, std::size_t arrived);
  // All of the text has arrived.
  void Finish(const char* text, std::size_t size);

 private:
  struct Sink;
  void SkipByteOrderMark(const unsigned char* bytes, std::size_t arrived);

  void AddLine(std::size_t end);

  LineSpans& lines_;
  std::function<void()> beforeListMoves_;
  std::size_t textStart_ = 0;  // past the byte-order mark
  std::size_t at_ = 0;
  std::size_t lineStart_ = 0;
  bool begun_ = false;  // the byte-order mark is behind
};

}  // namespace vyx
