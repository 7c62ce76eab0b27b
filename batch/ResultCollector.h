#pragma once

#include <string>
#include <vector>

#include "BlockLocator.h"

namespace vyx {

// Keeps what Locate lists when there is no window: the lines and, when asked for, their entries'
// texts. Progress has no one to show to.
class ResultCollector final : public LocateSink {
 public:
  // The entries' texts are kept only when asked for: Apply needs only the lines, and a search
  // that finds most lines of a file would otherwise hold its text a second time.
  ResultCollector(const LineDocument& document, bool keepTexts)
      : document_(document), keepTexts_(keepTexts) {}

  // The 0-based line of each entry, in list order.
  const std::vector<int>& Lines() const { return lines_; }
  std::vector<int> TakeLines() { return std::move(lines_); }
  // The entries' texts ("12: line") in UTF-8, each ended by a line break; empty unless kept.
  const std::string& Listing() const { return listing_; }
  std::string TakeListing() { return std::move(listing_); }

  void Found(int line) override;

 private:
  const LineDocument& document_;
  bool keepTexts_;
  std::vector<int> lines_;
  std::string listing_;
  std::u16string lineText_;
  std::u16string entryText_;
};

}  // namespace vyx
