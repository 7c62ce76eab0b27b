#pragma once

#include <string>

#include "LineDocument.h"
#include "LocateView.h"

namespace vyx {

// What the user typed to describe the blocks and the lines to find in them.
struct LocateTexts {
  std::u16string startBlock;
  std::u16string searchBlock;  // may be empty: then every block qualifies
  std::u16string endBlock;
  std::u16string searchText;
};

// Walks the document once and lists every line that contains the search text inside a
// completed block: from a line containing the start text, through the block text, to a later
// line containing the end text. Reports progress, results and totals to the view. When the
// start, end or search text is empty it does nothing at all.
void LocateBlocks(const LineDocument& document, const LocateTexts& texts, LocateView& view);

}  // namespace vyx
