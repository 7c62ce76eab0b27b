#pragma once

#include <cstddef>

#include "InputFile.h"
#include "LineSplitter.h"

namespace vyx {

// The file's text, read whole and split as SplitIntoLines does. A file larger than one piece is
// read on a thread of its own, a piece at a time, while this thread splits what has arrived: the
// two halves of the work, and the fresh memory each of them fills, are done side by side. The
// system's supplying of that memory is shared too: whichever thread is ahead has it supply the
// pages the other will fill.
// Throws EReadError or EEncodingError; the reading stops at a failure of either half.
TextLines ReadTextLines(InputFile& file, std::size_t pieceBytes = std::size_t{2} << 20);

}  // namespace vyx
