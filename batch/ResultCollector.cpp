/*
 * Stores each found line's index and, when texts are kept, adds its entry to one listing.
 */
#include "ResultCollector.h"

#include "Utf8.h"

namespace vyx {

void ResultCollector::Found(int line) {
  lines_.push_back(line);
  if (keepTexts_) {
    entryText_.clear();
    AppendResultText(line, document_.Read(line, lineText_), entryText_);
    AppendUtf8(entryText_, listing_);
    listing_ += '\n';
  }
}

}  // namespace vyx
