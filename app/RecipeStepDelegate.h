#pragma once

#include <QStyledItemDelegate>

namespace vyx {

// The editors of the recipe window's step table: the action is chosen from the list of actions,
// the end is a text or "closing bracket" (a check box that switches the text off, as in the main
// window), the expectation takes digits only; the other cells take any single line of text.
class RecipeStepDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

}  // namespace vyx
