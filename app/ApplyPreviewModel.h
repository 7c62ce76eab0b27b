#pragma once

#include "ApplyPlan.h"
#include "LineChangesModel.h"

namespace vyx {

// The rows of the preview of Apply: per result list entry its line number, the line now, the
// line as Apply leaves it, and what happens to it (LineChangesModel's style; a line that stays,
// fails or is not reached says so).
class ApplyPreviewModel : public LineChangesModel {
  Q_OBJECT

 public:
  enum Column { LineColumn, NowColumn, AfterColumn, ChangeColumn, ColumnCount };

  using LineChangesModel::LineChangesModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetPlan(ApplyPlan plan);
  const ApplyPlan& Plan() const { return plan_; }

 private:
  static ShownChange Shown(const PlannedLine& entry);
  QString ChangeColumnText(const PlannedLine& entry) const;
  QString SpokenChangeColumnText(const PlannedLine& entry) const;

  ApplyPlan plan_;
};

}  // namespace vyx
