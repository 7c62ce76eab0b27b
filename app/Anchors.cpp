/*
 * Keeps each widget placed by its recorded edges, working always from the geometry and parent size
 * stored by Add, not from where the widget is now, so repeated resizes do not add up errors. Add
 * places the widget once; after that the filter on its parent does so at every resize.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>

namespace vyx {

void Anchors::Add(QWidget* widget, Qt::Edges edges, QSize designedParentSize) {
  QWidget* parent = widget->parentWidget();
  // Asked before the new entry is stored: afterwards the entry would match its own parent and the
  // filter would not be installed.
  const bool watched = std::any_of(anchored_.begin(), anchored_.end(), [&](const Anchored& a) {
    return a.widget->parentWidget() == parent;
  });
  if (!watched) {
    parent->installEventFilter(this);
  }
  anchored_.push_back({widget, edges, widget->geometry(), designedParentSize});
  Place(anchored_.back(), parent->size());
}

void Anchors::Place(const Anchored& anchored, QSize parentSize) const {
  const int growX = parentSize.width() - anchored.designedParentSize.width();
  const int growY = parentSize.height() - anchored.designedParentSize.height();
  QRect place = anchored.designed;
  const bool left = anchored.edges.testFlag(Qt::LeftEdge);
  const bool right = anchored.edges.testFlag(Qt::RightEdge);
  const bool top = anchored.edges.testFlag(Qt::TopEdge);
  const bool bottom = anchored.edges.testFlag(Qt::BottomEdge);
  // Designed 100 wide in a parent of 400, the widget gets 160 at 460, and 0 rather than a negative
  // width at 250.
  if (left && right) {
    place.setWidth(std::max(0, place.width() + growX));
  } else if (right) {
    place.moveLeft(place.left() + growX);
  }
  if (top && bottom) {
    place.setHeight(std::max(0, place.height() + growY));
  } else if (bottom) {
    place.moveTop(place.top() + growY);
  }
  anchored.widget->setGeometry(place);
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
