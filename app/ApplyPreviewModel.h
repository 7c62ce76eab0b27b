#pragma once

#include <QAbstractTableModel>

#include "ApplyPlan.h"

namespace vyx {

// The rows of the preview: per result list entry its line number, the line now, the line as
// Apply leaves it (of a very long line, the stretch around the change: see ExcerptAround), and
// what happens to it. Views ask only for the rows in sight, so a plan of
// tens of thousands of entries shows as quickly as a short one.
class ApplyPreviewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { LineColumn, NowColumn, AfterColumn, ChangeColumn, ColumnCount };
  // The part of the text that changes, as a QPoint (start, length); none on a row that keeps
  // its line.
  static constexpr int MarkRole = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetPlan(ApplyPlan plan);
  const ApplyPlan& Plan() const { return plan_; }

 private:
  QString Text(const PlannedLine& entry, int column) const;
  QString SpokenText(const PlannedLine& entry, int column) const;

  ApplyPlan plan_;
};

}  // namespace vyx
