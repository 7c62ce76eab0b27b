#pragma once

namespace vyx {

// Which of the window's two actions is chosen, if any.
enum class ChosenAction { None, Replace, Multiply };

// What the settings file keeps of the window beside the seven texts: the choices made with its
// option controls. A new WindowOptions holds the window's choices before any settings are read.
struct WindowOptions {
  ChosenAction Action = ChosenAction::None;

  bool operator==(const WindowOptions&) const = default;
};

}  // namespace vyx
