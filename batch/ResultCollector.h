#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LocateView.h"

namespace vyx {

// Locate's view without a window: keeps the result list and the last status text, which is all
// that is left on the screen when Locate ends. Progress and repaints have no one to show to.
class ResultCollector final : public LocateView {
 public:
  // The entries' texts are kept only when asked for: Apply needs only the lines, and a search
  // that finds most lines of a file would otherwise hold its text a second time.
  explicit ResultCollector(bool keepTexts) : keepTexts_(keepTexts) {}

  // The 0-based line of each entry, in list order.
  const std::vector<int>& Lines() const { return lines_; }
  std::vector<int> TakeLines() { return std::move(lines_); }
  // The entries' texts ("12: line") in UTF-8, each ended by a line break; empty unless kept.
  const std::string& Listing() const { return listing_; }
  std::string TakeListing() { return std::move(listing_); }
  // Empty until Locate set one.
  const std::u16string& StatusText() const { return statusText_; }

  void BeginResults() override;
  void AddResult(ResultEntry entry) override;
  void EndResults() override {}
  void SetStatusText(std::u16string_view text) override { statusText_.assign(text); }
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  void Repaint() override {}
  void SetApplyEnabled(bool) override {}
  // A clock that never moves asks for no repaint.
  std::uint32_t TickCount() override { return 0; }

 private:
  bool keepTexts_;
  std::vector<int> lines_;
  std::string listing_;
  std::u16string statusText_;
};

}  // namespace vyx
