#include "LineChangesModel.h"

#include <QPoint>
#include <algorithm>

#include "TextExcerpt.h"

namespace vyx {
namespace {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString Removed(std::u16string_view before, const LineChange& change) {
  return ToQString(before.substr(std::min(change.start, before.size()), change.removed));
}

// The line now or after the change, as much of it as a row shows, with the changed part marked.
// The line after is built only around the change: a row is asked for it at every paint.
TextExcerpt Shown(std::u16string_view before, const LineChange* change, bool after) {
  if (change == nullptr) {
    return ExcerptAround(before, 0, 0);
  }
  const std::size_t start = std::min(change->start, before.size());
  if (!after) {
    return ExcerptAround(before, start, change->removed);
  }
  const std::size_t rest = std::min(start + change->removed, before.size());
  const std::size_t sliceBegin = start > kShownUnits ? start - kShownUnits - 1 : 0;
  const std::size_t sliceEnd = std::min(before.size(), rest + kShownUnits + 1);
  std::u16string text(before.substr(sliceBegin, start - sliceBegin));
  text += change->inserted;
  text += before.substr(rest, sliceEnd - rest);
  return ExcerptAround(text, start - sliceBegin, change->inserted.size());
}

}  // namespace

QString LineChangesModel::ChangeText(const ShownChange& shown) {
  if (shown.change == nullptr) {
    return {};
  }
  return Removed(shown.before, *shown.change) + QStringLiteral(" \u2192 ") +
         ToQString(shown.change->inserted);
}

QString LineChangesModel::SpokenChangeText(const ShownChange& shown) {
  if (shown.change == nullptr) {
    return {};
  }
  return Removed(shown.before, *shown.change) + QStringLiteral(" becomes ") +
         ToQString(shown.change->inserted);
}

QVariant LineChangesModel::CellData(const ShownChange& shown, Cell cell, int role,
                                    const QString& afterName) const {
  const bool text = cell == Cell::Now || cell == Cell::After;
  switch (role) {
    case Qt::DisplayRole:
      switch (cell) {
        case Cell::Number:
          return QString::number(shown.line + 1);
        case Cell::Now:
        case Cell::After:
          return ToQString(Shown(shown.before, shown.change, cell == Cell::After).text);
        case Cell::Change:
          return ChangeText(shown);
      }
      return {};
    case Qt::AccessibleTextRole:
      switch (cell) {
        case Cell::Number:
          return QStringLiteral("Line ") + QString::number(shown.line + 1);
        case Cell::Now:
          return QStringLiteral("Now: ") +
                 CellData(shown, cell, Qt::DisplayRole, afterName).toString();
        case Cell::After:
          return afterName + QStringLiteral(": ") +
                 CellData(shown, cell, Qt::DisplayRole, afterName).toString();
        case Cell::Change:
          return SpokenChangeText(shown);
      }
      return {};
    case MarkRole:
      if (shown.change == nullptr || !text) {
        return {};
      } else {
        const TextExcerpt excerpt = Shown(shown.before, shown.change, cell == Cell::After);
        return QPoint(static_cast<int>(excerpt.markStart), static_cast<int>(excerpt.markLength));
      }
    case Qt::TextAlignmentRole:
      return cell == Cell::Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                  : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

}  // namespace vyx
