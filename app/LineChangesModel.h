#pragma once

#include <QAbstractTableModel>
#include <string_view>

#include "LineChange.h"

namespace vyx {

// The rows of a preview of changes to lines, in one style for every preview: a row shows a line's
// number, the line now and the line after the change (of a very long line, the stretch around
// the change: see ExcerptAround) with the changed part marked, and the change itself. Views ask
// only for the rows in sight, so a preview of tens of thousands of lines shows as quickly as a
// short one. Subclasses say which row shows which change and add columns of their own.
class LineChangesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The part of the text that changes, as a QPoint (start, length); none on a row whose line
  // stays as it is. MarkedTextDelegate draws it.
  static constexpr int MarkRole = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

 protected:
  // What one row shows of a line.
  struct ShownChange {
    int line = 0;  // from 0
    std::u16string_view before;
    const LineChange* change = nullptr;  // none: the line stays as it is
  };
  enum class Cell { Number, Now, After, Change };

  // A cell of the row, for the display, the mark, alignment and a screen reader; for the other
  // roles, nothing. afterName is what the after column is called aloud ("After Apply").
  QVariant CellData(const ShownChange& shown, Cell cell, int role, const QString& afterName) const;
  // "500 → 250", and aloud "500 becomes 250".
  static QString ChangeText(const ShownChange& shown);
  static QString SpokenChangeText(const ShownChange& shown);
};

}  // namespace vyx
