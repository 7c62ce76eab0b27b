#include "ApplyPreviewModel.h"

#include <QColor>
#include <QPoint>

#include "FailureText.h"
#include "TextExcerpt.h"

namespace vyx {
namespace {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString Removed(const PlannedLine& entry) {
  const std::u16string_view before = entry.before.View();
  return ToQString(
      before.substr(std::min(entry.change.start, before.size()), entry.change.removed));
}

// The line now or after Apply, as much of it as a row shows, with the changed part marked. The
// line after Apply is built only around the change: a row is asked for it at every paint.
TextExcerpt Shown(const PlannedLine& entry, int column) {
  const std::u16string_view before = entry.before.View();
  if (entry.fate != LineFate::Changes) {
    return ExcerptAround(before, 0, 0);
  }
  const std::size_t start = std::min(entry.change.start, before.size());
  if (column == ApplyPreviewModel::NowColumn) {
    return ExcerptAround(before, start, entry.change.removed);
  }
  const std::size_t rest = std::min(start + entry.change.removed, before.size());
  const std::size_t sliceBegin = start > kShownUnits ? start - kShownUnits - 1 : 0;
  const std::size_t sliceEnd = std::min(before.size(), rest + kShownUnits + 1);
  std::u16string after(before.substr(sliceBegin, start - sliceBegin));
  after += entry.change.inserted;
  after += before.substr(rest, sliceEnd - rest);
  return ExcerptAround(after, start - sliceBegin, entry.change.inserted.size());
}

}  // namespace

int ApplyPreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(plan_.lines.size());
}

int ApplyPreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString ApplyPreviewModel::Text(const PlannedLine& entry, int column) const {
  switch (column) {
    case LineColumn:
      return QString::number(entry.line + 1);
    case NowColumn:
    case AfterColumn:
      return ToQString(Shown(entry, column).text);
    case ChangeColumn:
      if (entry.noNumber && entry.fate == LineFate::Changes) {
        return QStringLiteral("no number after the search text");
      }
      switch (entry.fate) {
        case LineFate::Changes:
          return Removed(entry) + QStringLiteral(" \u2192 ") + ToQString(entry.change.inserted);
        case LineFate::Unchanged:
          return QStringLiteral("unchanged");
        case LineFate::Fails:
          return QString::fromStdString(AppendFullStop(plan_.failureMessage));
        case LineFate::NotReached:
          return QStringLiteral("not reached");
      }
  }
  return {};
}

// What a screen reader says for a cell: which column it is, and the change in words.
QString ApplyPreviewModel::SpokenText(const PlannedLine& entry, int column) const {
  switch (column) {
    case LineColumn:
      return QStringLiteral("Line ") + Text(entry, column);
    case NowColumn:
      return QStringLiteral("Now: ") + Text(entry, column);
    case AfterColumn:
      return QStringLiteral("After Apply: ") + Text(entry, column);
    case ChangeColumn:
      if (entry.noNumber && entry.fate == LineFate::Changes) {
        return QStringLiteral("No number after the search text: Apply writes ") +
               ToQString(entry.change.inserted) + QStringLiteral(" there");
      }
      if (entry.fate == LineFate::Changes) {
        return Removed(entry) + QStringLiteral(" becomes ") + ToQString(entry.change.inserted);
      }
      if (entry.fate == LineFate::Fails) {
        return QStringLiteral("Apply stops here: ") + Text(entry, column);
      }
      return Text(entry, column);
  }
  return {};
}

QVariant ApplyPreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
    return {};
  }
  const PlannedLine& entry = plan_.lines[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return Text(entry, index.column());
    case Qt::AccessibleTextRole:
      return SpokenText(entry, index.column());
    case MarkRole:
      if (entry.fate != LineFate::Changes) {
        return {};
      }
      if (index.column() == NowColumn || index.column() == AfterColumn) {
        const TextExcerpt shown = Shown(entry, index.column());
        return QPoint(static_cast<int>(shown.markStart), static_cast<int>(shown.markLength));
      }
      return {};
    case Qt::TextAlignmentRole:
      return index.column() == LineColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (entry.fate == LineFate::Unchanged || entry.fate == LineFate::NotReached) {
        return QColor(Qt::darkGray);
      }
      return {};
    case Qt::BackgroundRole:
      if (entry.fate == LineFate::Fails) {
        return QColor(255, 210, 210);
      }
      if (entry.noNumber) {
        return QColor(255, 240, 180);
      }
      return {};
    default:
      return {};
  }
}

QVariant ApplyPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal ||
      (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case LineColumn:
      return QStringLiteral("Line");
    case NowColumn:
      return QStringLiteral("Now");
    case AfterColumn:
      return QStringLiteral("After Apply");
    case ChangeColumn:
      return QStringLiteral("Change");
  }
  return {};
}

void ApplyPreviewModel::SetPlan(ApplyPlan plan) {
  beginResetModel();
  plan_ = std::move(plan);
  endResetModel();
}

}  // namespace vyx
