#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace vyx {

// Tells a long step, which does not return to the event loop, when to repaint: once each time
// the clock has moved on since the last repaint. Repainting more often would cost more than the
// step and show no more.
class RepaintClock {
 public:
  using Ticks = std::function<std::uint32_t()>;

  explicit RepaintClock(Ticks ticks = DesktopTicks) : ticks_(std::move(ticks)), last_(ticks_()) {}

  bool Due() {
    const std::uint32_t now = ticks_();
    if (now == last_) {
      return false;
    }
    last_ = now;
    return true;
  }

  // Milliseconds in steps of 16, the desktop clock's usual resolution; only compared for
  // equality, so it may wrap.
  static std::uint32_t DesktopTicks() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(ms / 16 * 16);
  }

 private:
  Ticks ticks_;
  std::uint32_t last_;
};

}  // namespace vyx
