#pragma once

#include <QStyledItemDelegate>

namespace vyx {

// Draws a cell's text with the part its model marks (LineChangesModel::MarkRole) on a
// highlighter-yellow ground, so the eye finds what changes in a long line at once.
class MarkedTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace vyx
