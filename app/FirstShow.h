#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "StartupShow.h"

class QWidget;

namespace vyx {

// Where a window first shows on a screen: no larger than the screen's available area holds with
// the window's frame (but never smaller than the window's minimum), its frame centred there and
// never above or left of that area, so that its title bar can always be reached.
struct WindowPlace {
  QPoint framePosition;
  QSize size;

  bool operator==(const WindowPlace&) const = default;
};
WindowPlace FirstPlace(QSize wanted, QSize minimum, QRect available, QMargins frame);

// Shows the main window for the first time, placed by FirstPlace on its screen, and maximised
// or minimised when the program was started that way.
void ShowFirstTime(QWidget& window, StartupShow how);

}  // namespace vyx
