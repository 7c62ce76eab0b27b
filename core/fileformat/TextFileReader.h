#pragma once

#include "LargeMemory.h"
#include "LineSpans.h"
#include "ReadableFile.h"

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

// The file's text, read whole and split as SplitIntoLines does. Throws EReadError or
// EEncodingError.
TextLines ReadTextLines(ReadableFile& file);

}  // namespace vyx
