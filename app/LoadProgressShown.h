#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "LoadProgress.h"

class QWidget;

namespace vyx {

class EditorLineDocument;
class TGauge;

// While a file is loaded into the document, the window is repainted now and then, as the load
// does not return to the event loop until it is done, and once the load has lasted a while the
// gauge shows how far it has come; a load that is over within a moment paints nothing. Holds for
// its own scope.
class LoadProgressShown final : public LoadProgress {
 public:
  // Milliseconds from any start; only differences are used.
  using Clock = std::function<std::int64_t()>;

  LoadProgressShown(EditorLineDocument& lines, TGauge& gauge, QWidget& window,
                    Clock clock = SteadyMilliseconds);
  ~LoadProgressShown() override;
  LoadProgressShown(const LoadProgressShown&) = delete;
  LoadProgressShown& operator=(const LoadProgressShown&) = delete;

  static std::int64_t SteadyMilliseconds();

  // A load shorter than this does not show the gauge. The window is repainted at most this
  // often, which keeps it alive at a small share of the load's time.
  static constexpr std::int64_t kShowAfter = 300;
  static constexpr std::int64_t kRepaintEvery = 50;
  static constexpr int kSteps = 1000;

 private:
  void Loaded(std::uint64_t done, std::uint64_t total) override;

  EditorLineDocument& lines_;
  TGauge& gauge_;
  QWidget& window_;
  Clock clock_;
  std::int64_t started_;
  std::int64_t lastRepaint_;
  bool shown_ = false;
};

}  // namespace vyx
