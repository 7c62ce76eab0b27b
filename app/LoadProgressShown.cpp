#include "LoadProgressShown.h"

#include <QWidget>

#include "EditorLineDocument.h"
#include "TGauge.h"

namespace vyx {

LoadProgressShown::LoadProgressShown(EditorLineDocument& lines, TGauge& gauge, QWidget& window,
                                     Clock clock)
    : lines_(lines),
      gauge_(gauge),
      window_(window),
      clock_(std::move(clock)),
      started_(clock_()),
      lastRepaint_(started_) {
  lines_.SetLoadProgress(this);
}

LoadProgressShown::~LoadProgressShown() {
  lines_.SetLoadProgress(nullptr);
}

std::int64_t LoadProgressShown::SteadyMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void LoadProgressShown::Loaded(std::uint64_t done, std::uint64_t total) {
  const std::int64_t now = clock_();
  if (done == total && !shown_) {
    return;
  }
  if (!shown_ && now - started_ >= kShowAfter) {
    shown_ = true;
    gauge_.SetProgress(0);
    gauge_.SetMaxValue(kSteps);
    lastRepaint_ = now - kRepaintEvery;
  }
  if (shown_) {
    gauge_.SetProgress(
        static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kSteps));
  }
  if (now - lastRepaint_ >= kRepaintEvery) {
    lastRepaint_ = now;
    window_.repaint();
  }
}

}  // namespace vyx
