#pragma once

#include <QObject>
#include <QRect>
#include <vector>

class QWidget;

namespace vyx {

// Keeps widgets at fixed distances from the chosen edges of their parents as the parents are
// resized: anchored left and right, a widget stretches; anchored right only, it moves along.
class Anchors : public QObject {
 public:
  using QObject::QObject;

  // designedParentSize is the parent's size that the widget's present geometry was laid out for.
  void Add(QWidget* widget, Qt::Edges edges, QSize designedParentSize);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QWidget* widget;
    Qt::Edges edges;
    QRect designed;
    QSize designedParentSize;
  };
  void Place(const Anchored& anchored, QSize parentSize) const;

  std::vector<Anchored> anchored_;
};

}  // namespace vyx
