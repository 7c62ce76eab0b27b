#include "Anchors.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vyx {

void Anchors::Add(QWidget* widget, QSize designedParentSize, Shares wider, Shares narrower,
                  bool followsBottom) {
  QWidget* parent = widget->parentWidget();
  const bool watched = std::any_of(anchored_.begin(), anchored_.end(), [&](const Anchored& a) {
    return a.widget->parentWidget() == parent;
  });
  if (!watched) {
    parent->installEventFilter(this);
  }
  anchored_.push_back(
      {widget, widget->geometry(), designedParentSize, wider, narrower, followsBottom});
  Place(anchored_.back(), parent->size());
}

void Anchors::Place(const Anchored& anchored, QSize parentSize) const {
  const int growX = parentSize.width() - anchored.designedParentSize.width();
  const int growY = parentSize.height() - anchored.designedParentSize.height();
  const Shares shares = growX >= 0 ? anchored.wider : anchored.narrower;
  const QRect designed = anchored.designed;
  const int left = designed.left() + static_cast<int>(std::lround(shares.left * growX));
  const int right =
      designed.left() + designed.width() + static_cast<int>(std::lround(shares.right * growX));
  QRect place(left, designed.top(), std::max(0, right - left), designed.height());
  if (anchored.followsBottom) {
    place.moveTop(designed.top() + growY);
  }
  anchored.widget->setGeometry(place);
}

int Anchors::MinimumWidth(const QWidget& parent) const {
  int narrowest = 0;
  for (const Anchored& anchored : anchored_) {
    if (anchored.widget->parentWidget() != &parent) {
      continue;
    }
    const int designedWidth = anchored.designedParentSize.width();
    const double giving = anchored.narrower.right - anchored.narrower.left;
    if (giving <= 0) {
      continue;
    }
    const int minimum =
        std::max(anchored.widget->minimumWidth(), anchored.widget->minimumSizeHint().width());
    const int room = anchored.designed.width() - minimum;
    narrowest = std::clamp(designedWidth - static_cast<int>(std::floor(room / giving)), narrowest,
                           designedWidth);
  }
  return narrowest;
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    for (const Anchored& anchored : anchored_) {
      if (anchored.widget->parentWidget() == watched) {
        Place(anchored, static_cast<QWidget*>(watched)->size());
      }
    }
  }
  // The resize is passed on, so the parent still handles it itself.
  return QObject::eventFilter(watched, event);
}

}  // namespace vyx
