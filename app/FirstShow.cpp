#include "FirstShow.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace vyx {

WindowPlace FirstPlace(QSize wanted, QSize minimum, QRect available, QMargins frame) {
  const QSize room = available.size().shrunkBy(frame);
  const QSize size = wanted.boundedTo(room).expandedTo(minimum);
  const QSize withFrame = size.grownBy(frame);
  const QPoint centred =
      available.topLeft() + QPoint((available.width() - withFrame.width()) / 2,
                                   (available.height() - withFrame.height()) / 2);
  return {QPoint(std::max(centred.x(), available.left()), std::max(centred.y(), available.top())),
          size};
}

void ShowFirstTime(QWidget& window, StartupShow how) {
  // Made now, the native window knows its frame where the system tells it before showing.
  window.winId();
  // Placed also when it starts maximised or minimised: that is where it goes when restored.
  if (const QScreen* screen = window.screen()) {
    const QWindow* handle = window.windowHandle();
    const WindowPlace place =
        FirstPlace(window.size(), window.minimumSize(), screen->availableGeometry(),
                   handle != nullptr ? handle->frameMargins() : QMargins());
    window.resize(place.size);
    window.move(place.framePosition);
  }
  switch (how) {
    case StartupShow::Maximized:
      window.showMaximized();
      break;
    case StartupShow::Minimized:
      window.showMinimized();
      break;
    case StartupShow::Normal:
      window.show();
      break;
  }
}

}  // namespace vyx
