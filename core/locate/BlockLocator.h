#pragma once

#include <string>
#include <string_view>

#include "LineDocument.h"
#include "LocateOutcome.h"
#include "LocateSink.h"

namespace vyx {

// What the user typed to describe the blocks and the lines to find in them.
struct LocateTexts {
  std::u16string startBlock;
  std::u16string searchBlock;  // may be empty: then every block qualifies
  std::u16string endBlock;     // not used when blocks end at their closing bracket
  std::u16string searchText;
  // Each block ends at the bracket that closes the first opening bracket from its start line on
  // (see BracketScanner), instead of at a later line containing the end text.
  bool endAtBracket = false;

  // Without a start, an end or a search text there is nothing to look for; the closing bracket
  // stands in for the end text.
  bool CanLocate() const {
    return !startBlock.empty() && (endAtBracket || !endBlock.empty()) && !searchText.empty();
  }
};

// Walks the document once and lists every line that contains the search text inside a
// completed block that qualifies. A block begins at a line containing the start text, looked for
// only outside a block. By the end text, it qualifies once a line from its start line on
// contains the block text, and ends at the next later line containing the end text. At its
// closing bracket, it ends at the line that closes its first opening bracket and qualifies when
// one of its lines contains the block text; a block whose brackets never close or close with the
// wrong kind ends the walk there, and the outcome names it. An empty block text lets every block
// qualify. Tells the sink of each line found, of each block counted and of its progress, and
// returns the totals. When the texts cannot locate anything it does nothing at all.
LocateOutcome LocateBlocks(const LineDocument& document, const LocateTexts& texts,
                           LocateSink& sink);

// The result list's text for a line: its number (index + 1), ": " and the line's text.
void AppendResultText(int line, std::u16string_view text, std::u16string& out);

// The status texts of a walk: "Processing (3 of 2)..." on the way, "Done (3 of 2)." at the end.
std::u16string ProgressText(LocateCounts counts);
std::u16string DoneText(LocateCounts counts);
// "Done (3 of 2)." and, after a walk that stopped at a block that is not closed, which block:
// "Done (3 of 2). The block that starts at line 803 is not closed." when the document ended
// first, "Done (3 of 2). The block that starts at line 803 is not closed: line 850 has ] where )
// was expected." for a closing bracket of the wrong kind.
std::u16string DoneText(const LocateOutcome& outcome);

}  // namespace vyx
