#pragma once

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

namespace vyx {

// The result list's entries, shown by a list view that asks only for the rows in sight, so a
// list of a hundred thousand entries fills and scrolls as quickly as a short one. The entries'
// texts lie one after the other in one buffer: a text per entry would cost an allocation each.
class ResultListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Filling: the list is emptied at BeginFill, and the views hear of the new entries once, at
  // EndFill.
  void BeginFill();
  // The entry for a line of the document, with the line's text as it stands (of a very long
  // line its start, see ExcerptAround).
  void Add(int line, std::u16string_view lineText);
  void EndFill();

  int LineOf(int row) const { return lines_[static_cast<std::size_t>(row)]; }
  const std::vector<int>& LineIndexes() const { return lines_; }

 private:
  std::vector<int> lines_;
  std::u16string texts_;
  std::vector<std::size_t> textEnds_;
  bool filling_ = false;
};

}  // namespace vyx
