#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyx {

// One line that Locate found: the text shown for it ("12: " and the line) and its line index.
struct ResultEntry {
  std::u16string text;
  int line;
};

// What the block locator reaches of the window: the result list, the status line, the progress
// gauge, repainting, the Apply button and the clock.
class LocateView {
 public:
  virtual ~LocateView() = default;

  // The result list is cleared and filled between these two; it need not be redrawn between.
  virtual void BeginResults() = 0;
  virtual void AddResult(ResultEntry entry) = 0;
  virtual void EndResults() = 0;

  virtual void SetStatusText(std::u16string_view text) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // Paints the window now, without handling input.
  virtual void Repaint() = 0;
  virtual void SetApplyEnabled(bool enabled) = 0;
  // A millisecond counter; only compared for equality, so it may wrap.
  virtual std::uint32_t TickCount() = 0;
};

}  // namespace vyx
