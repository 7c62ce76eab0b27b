#pragma once

#include "LineChangesModel.h"
#include "RecipeTrial.h"

namespace vyx {

// The rows of the preview of a recipe on the loaded document: each rewrite that a step makes,
// in the order made, with the step, the line, the line before and after that step, and the
// change. A line that several steps change has a row for each.
class RecipePreviewModel : public LineChangesModel {
  Q_OBJECT

 public:
  enum Column { StepColumn, LineColumn, NowColumn, AfterColumn, ChangeColumn, ColumnCount };

  using LineChangesModel::LineChangesModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetTrial(RecipeTrial trial);
  const RecipeTrial& Trial() const { return trial_; }
  const StepEdit& EditAt(int row) const {
    return trial_.outcome.edits[static_cast<std::size_t>(row)];
  }

 private:
  RecipeTrial trial_;
};

}  // namespace vyx
