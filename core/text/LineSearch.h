#pragma once

#include <cstddef>
#include <string_view>

#include "SubstringSearch.h"

namespace vyx {

// Where the lines of a stretch of bytes lie in it: one after another, each from its start to its
// end, with whatever lies between one line's end and the next one's start (a line break, or the
// rest of a line that was put back shorter in its old place) belonging to no line.
class LinesInStretch {
 public:
  virtual ~LinesInStretch() = default;
  virtual std::size_t Start(int line) const = 0;
  virtual std::size_t End(int line) const = 0;
  // The line of the lines from first up to end (not included) that the offset lies in or after
  // (the last one that starts at or before it); the offset lies in the stretch of those lines.
  virtual int LineAt(std::size_t offset, int first, int end) const = 0;
};

// The first line from `from` up to `to` (not included) whose bytes hold the text, or `to` when
// none does. The stretch from the start of line `from` to the end of line `to - 1` is searched in
// one run, as walking line by line costs more than the search itself; a hit counts only where it
// lies inside one line. Called with from < to.
int FindLineInStretch(std::string_view stretch, const LinesInStretch& lines, int from, int to,
                      const SubstringSearch& text);

}  // namespace vyx
