#include "ResultListModel.h"

#include "BlockLocator.h"
#include "TextExcerpt.h"

namespace vyx {

int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

namespace {

constexpr std::uint32_t kNoBlock = UINT32_MAX;

// The text of one of the pieces that lie one after the other in the buffer.
QString Piece(const std::u16string& buffer, const std::vector<std::size_t>& ends,
              std::size_t piece) {
  const std::size_t begin = piece == 0 ? 0 : ends[piece - 1];
  return QString::fromUtf16(buffer.data() + begin, static_cast<qsizetype>(ends[piece] - begin));
}

void AppendShown(std::u16string_view text, std::u16string& buffer) {
  if (text.size() > kShownUnits) {
    buffer += ExcerptAround(text, 0, 0).text;
  } else {
    buffer += text;
  }
}

}  // namespace

QString ResultListModel::BlockText(std::size_t block) const {
  return QStringLiteral("in block from line %1: %2")
      .arg(blockLines_[block] + 1)
      .arg(Piece(blockTexts_, blockTextEnds_, block));
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) {
    return {};
  }
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::ToolTipRole) {
    return entryBlocks_[row] == kNoBlock ? QVariant() : QVariant(BlockText(entryBlocks_[row]));
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  return Piece(texts_, textEnds_, row);
}

void ResultListModel::BeginFill() {
  if (!filling_) {
    filling_ = true;
    beginResetModel();
  }
  lines_.clear();
  texts_.clear();
  textEnds_.clear();
  blockLines_.clear();
  blockTexts_.clear();
  blockTextEnds_.clear();
  entryBlocks_.clear();
}

void ResultListModel::AddBlock(int startLine, std::u16string_view startText) {
  AppendShown(startText, blockTexts_);
  blockTextEnds_.push_back(blockTexts_.size());
  blockLines_.push_back(startLine);
}

void ResultListModel::Add(int line, std::u16string_view lineText) {
  if (lineText.size() > kShownUnits) {
    AppendResultText(line, ExcerptAround(lineText, 0, 0).text, texts_);
  } else {
    AppendResultText(line, lineText, texts_);
  }
  // The line last, so that a failure while growing leaves no entry without its text.
  textEnds_.push_back(texts_.size());
  entryBlocks_.push_back(blockLines_.empty() ? kNoBlock
                                             : static_cast<std::uint32_t>(blockLines_.size() - 1));
  lines_.push_back(line);
}

void ResultListModel::EndFill() {
  if (filling_) {
    filling_ = false;
    endResetModel();
  }
}

}  // namespace vyx
