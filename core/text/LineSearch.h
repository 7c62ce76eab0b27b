#pragma once

#include <cstddef>
#include <string_view>

#include "SubstringSearch.h"

namespace vyx {

// The first line from `from` up to `to` (not included) whose bytes hold the text, or `to` when
// none does. The stretch from the start of line `from` to the end of line `to - 1` is searched in
// one run, as walking line by line costs more than the search itself; a hit counts only where it
// lies inside one line. Called with from < to.
//
// Lines tells where the lines lie in the stretch: one after another, each from Start(line) to
// End(line), with whatever lies between one line's end and the next one's start (a line break,
// or the rest of a line that was put back shorter in its old place) belonging to no line; and
// LineAt(offset, first, end), the line of those from first up to end that the offset lies in or
// after (the last one that starts at or before it). A template rather than an interface: a walk
// over a large file asks these for every hit.
template <typename Lines>
int FindLineInStretch(std::string_view stretch, const Lines& lines, int from, int to,
                      const SubstringSearch& text) {
  stretch = stretch.substr(0, lines.End(to - 1));
  int line = from;
  std::size_t at = lines.Start(from);
  while ((at = text.FindIn(stretch, at)) != SubstringSearch::npos) {
    // Lines only lie further on: the search goes on from the line it found the last hit in.
    line = lines.LineAt(at, line, to);
    if (at + text.Pattern().size() <= lines.End(line)) {
      return line;
    }
    // A hit that runs past its line's end: so would any later one in the same line.
    if (++line == to) {
      break;
    }
    at = lines.Start(line);
  }
  return to;
}

}  // namespace vyx
