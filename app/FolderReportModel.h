#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "Recipe.h"
#include "RecipeRun.h"

namespace vyx {

// The rows of the report of a recipe run over a folder: one per file that changed or failed,
// with the lines changed in it, per step the lines changed of those found, and the failure.
class FolderReportModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The steps' columns lie between the lines changed and the failure.
  enum Column { FileColumn, ChangedColumn, FirstStepColumn };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetReports(Recipe recipe, std::vector<FileRunReport> reports);
  const FileRunReport& ReportAt(int row) const { return reports_[static_cast<std::size_t>(row)]; }
  int FailureColumn() const { return FirstStepColumn + static_cast<int>(recipe_.steps.size()); }

 private:
  Recipe recipe_;
  std::vector<FileRunReport> reports_;
};

}  // namespace vyx
