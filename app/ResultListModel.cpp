#include "ResultListModel.h"

namespace vyx {

int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
    return {};
  }
  const std::u16string& text = entries_[static_cast<std::size_t>(index.row())].text;
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void ResultListModel::BeginFill() {
  if (!filling_) {
    filling_ = true;
    beginResetModel();
  }
  entries_.clear();
}

void ResultListModel::Add(ResultEntry entry) {
  entries_.push_back(std::move(entry));
}

void ResultListModel::EndFill() {
  if (filling_) {
    filling_ = false;
    endResetModel();
  }
}

std::vector<int> ResultListModel::LineIndexes() const {
  std::vector<int> lines;
  lines.reserve(entries_.size());
  for (const ResultEntry& entry : entries_) {
    lines.push_back(entry.line);
  }
  return lines;
}

}  // namespace vyx
