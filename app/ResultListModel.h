#pragma once

#include <QAbstractListModel>
#include <vector>

#include "LocateView.h"

namespace vyx {

// The result list's entries, shown by a list view that asks only for the rows in sight, so a
// list of a hundred thousand entries fills and scrolls as quickly as a short one.
class ResultListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Filling: the views hear of the new entries once, at EndFill.
  void BeginFill();
  void Add(ResultEntry entry);
  void EndFill();

  int LineOf(int row) const { return entries_[static_cast<std::size_t>(row)].line; }
  std::vector<int> LineIndexes() const;

 private:
  std::vector<ResultEntry> entries_;
  bool filling_ = false;
};

}  // namespace vyx
