#include "ResultCollector.h"

#include "Utf8.h"

namespace vyx {

void ResultCollector::BeginResults() {
  lines_.clear();
  listing_.clear();
}

void ResultCollector::AddResult(ResultEntry entry) {
  lines_.push_back(entry.line);
  if (keepTexts_) {
    AppendUtf8(entry.text, listing_);
    listing_ += '\n';
  }
}

}  // namespace vyx
