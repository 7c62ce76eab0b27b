#pragma once

#include <QObject>
#include <QRect>
#include <vector>

class QWidget;

namespace vyx {

// Keeps widgets laid out for one size of their parents as the parents are resized. Each of a
// widget's side edges follows a share of the change in the parent's width: 0 stays, 1 moves with
// the parent's right edge, so that a widget with the shares 0 and 1 stretches and one with 1 and
// 1 moves along. A widget has one pair of shares for a parent wider than it was laid out for and
// another for a narrower one, so that growth can be shared between two columns while only one
// of them gives way. A widget may also follow the parent's bottom edge.
class Anchors : public QObject {
 public:
  struct Shares {
    double left = 0;
    double right = 0;
  };
  static constexpr Shares kStays{0, 0};
  static constexpr Shares kStretches{0, 1};
  static constexpr Shares kMoves{1, 1};

  using QObject::QObject;

  // designedParentSize is the parent's size that the widget's present geometry was laid out for.
  void Add(QWidget* widget, QSize designedParentSize, Shares wider, Shares narrower,
           bool followsBottom = false);

  // The narrowest the parent can be with every widget in it at least as wide as its minimum
  // (the larger of its minimum width and its minimum size hint), and no wider than it was laid
  // out for.
  int MinimumWidth(const QWidget& parent) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QWidget* widget;
    QRect designed;
    QSize designedParentSize;
    Shares wider;
    Shares narrower;
    bool followsBottom;
  };
  void Place(const Anchored& anchored, QSize parentSize) const;

  std::vector<Anchored> anchored_;
};

}  // namespace vyx
