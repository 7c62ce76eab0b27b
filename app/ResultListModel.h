#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx {

// The result list's entries, shown by a list view that asks only for the rows in sight, so a
// list of a hundred thousand entries fills and scrolls as quickly as a short one. The entries'
// texts lie one after the other in one buffer: a text per entry would cost an allocation each.
// Each entry's tool tip names the line its block starts at: "in block from line 803: export
// Ammo_X is TAmmunitionDescriptor".
class ResultListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Filling: the list is emptied at BeginFill, and the views hear of the new entries once, at
  // EndFill.
  void BeginFill();
  // A block whose lines are added next, with its start line's text; each block once.
  void AddBlock(int startLine, std::u16string_view startText);
  // The entry for a line of the document, with the line's text as it stands (of a very long
  // line its start, see ExcerptAround), in the block added last.
  void Add(int line, std::u16string_view lineText);
  void EndFill();

  int LineOf(int row) const { return lines_[static_cast<std::size_t>(row)]; }
  const std::vector<int>& LineIndexes() const { return lines_; }

 private:
  QString BlockText(std::size_t block) const;

  std::vector<int> lines_;
  std::u16string texts_;
  std::vector<std::size_t> textEnds_;
  // The blocks' start lines and texts, as the entries' texts are kept, and each entry's block.
  std::vector<int> blockLines_;
  std::u16string blockTexts_;
  std::vector<std::size_t> blockTextEnds_;
  std::vector<std::uint32_t> entryBlocks_;
  bool filling_ = false;
};

}  // namespace vyx
