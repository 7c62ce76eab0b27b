#include "FirstShow.h"

#include <QScreen>
#include <QWidget>

namespace vyx {

void ShowFirstTime(QWidget& window, StartupShow how) {
  // Centred also when it starts maximised or minimised: that is where it goes when restored.
  if (const QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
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
