#include "LineSearch.h"

namespace vyx {

int FindLineInStretch(std::string_view stretch, const LinesInStretch& lines, int from, int to,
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
