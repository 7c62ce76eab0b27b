/*
 * Keeps the entries in parallel vectors plus one shared text buffer, where a row's text runs from
 * the previous row's end to its own. A fill is BeginFill, an Add per entry, then EndFill, with the
 * model reset held open in between.
 */
#include "ResultListModel.h"

#include "BlockLocator.h"
#include "TextExcerpt.h"

namespace vyx {

int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
    return {};
  }
  const auto row = static_cast<std::size_t>(index.row());
  // Texts "ab" and "cde" give ends 2 and 5, so row 1 spans units 2 to 5.
  const std::size_t begin = row == 0 ? 0 : textEnds_[row - 1];
  return QString::fromUtf16(texts_.data() + begin, static_cast<qsizetype>(textEnds_[row] - begin));
}

void ResultListModel::BeginFill() {
  // A repeated BeginFill empties the list again without nesting a second reset.
  if (!filling_) {
    filling_ = true;
    beginResetModel();
  }
  lines_.clear();
  texts_.clear();
  textEnds_.clear();
}

void ResultListModel::Add(int line, std::u16string_view lineText) {
  if (lineText.size() > kShownUnits) {
    AppendResultText(line, ExcerptAround(lineText, 0, 0).text, texts_);
  } else {
    AppendResultText(line, lineText, texts_);
  }
  // The line last, so that a failure while growing leaves no entry without its text.
  textEnds_.push_back(texts_.size());
  lines_.push_back(line);
}

void ResultListModel::EndFill() {
  if (filling_) {
    filling_ = false;
    endResetModel();
  }
}

}  // namespace vyx
