#pragma once

#include <string>
#include <string_view>

#include "LineDocument.h"
#include "LocateSink.h"

namespace vyx {

// What the user typed to describe the blocks and the lines to find in them.
struct LocateTexts {
  std::u16string startBlock;
  std::u16string searchBlock;  // may be empty: then every block qualifies
  std::u16string endBlock;
  std::u16string searchText;

  // Without a start, an end or a search text there is nothing to look for.
  bool CanLocate() const { return !startBlock.empty() && !endBlock.empty() && !searchText.empty(); }
};

// Walks the document once and lists every line that contains the search text inside a
// completed block: from a line containing the start text, through the block text, to a later
// line containing the end text. Tells the sink of each line found and of its progress, and
// returns the totals. When the texts cannot locate anything it does nothing at all.
LocateCounts LocateBlocks(const LineDocument& document, const LocateTexts& texts, LocateSink& sink);

// The result list's text for a line: its number (index + 1), ": " and the line's text.
void AppendResultText(int line, std::u16string_view text, std::u16string& out);

// The status texts of a walk: "Processing (3 of 2)..." on the way, "Done (3 of 2)." at the end.
std::u16string ProgressText(LocateCounts counts);
std::u16string DoneText(LocateCounts counts);

}  // namespace vyx
