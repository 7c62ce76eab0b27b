#include "ApplyPreviewModel.h"

#include <QColor>

#include "FailureText.h"

namespace vyx {
namespace {

QString AfterName() {
  return QStringLiteral("After Apply");
}

}  // namespace

int ApplyPreviewModel::rowCount(const QModelIndex& parent) const {
  // A table has no rows below a cell, so a valid parent gets 0.
  return parent.isValid() ? 0 : static_cast<int>(plan_.lines.size());
}

int ApplyPreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

LineChangesModel::ShownChange ApplyPreviewModel::Shown(const PlannedLine& entry) {
  return {entry.line, entry.before.View(),
          entry.fate == LineFate::Changes ? &entry.change : nullptr};
}

// What happens to the line, in words.
QString ApplyPreviewModel::ChangeColumnText(const PlannedLine& entry) const {
  if (entry.noNumber && entry.fate == LineFate::Changes) {
    return QStringLiteral("no number after the search text");
  }
  switch (entry.fate) {
    case LineFate::Changes:
      return ChangeText(Shown(entry));
    case LineFate::Unchanged:
      return QStringLiteral("unchanged");
    case LineFate::Fails:
      return QString::fromStdString(AppendFullStop(plan_.failureMessage));
    case LineFate::NotReached:
      return QStringLiteral("not reached");
  }
  return {};
}

// What a screen reader says for the change column: the change in words.
QString ApplyPreviewModel::SpokenChangeColumnText(const PlannedLine& entry) const {
  if (entry.noNumber && entry.fate == LineFate::Changes) {
    return QStringLiteral("No number after the search text: Apply writes ") +
           QString::fromStdU16String(entry.change.inserted) + QStringLiteral(" there");
  }
  if (entry.fate == LineFate::Changes) {
    return SpokenChangeText(Shown(entry));
  }
  if (entry.fate == LineFate::Fails) {
    return QStringLiteral("Apply stops here: ") + ChangeColumnText(entry);
  }
  return ChangeColumnText(entry);
}

QVariant ApplyPreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
    return {};
  }
  const PlannedLine& entry = plan_.lines[static_cast<std::size_t>(index.row())];
  switch (role) {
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
      break;
  }
  switch (index.column()) {
    case LineColumn:
      return CellData(Shown(entry), Cell::Number, role, AfterName());
    case NowColumn:
      return CellData(Shown(entry), Cell::Now, role, AfterName());
    case AfterColumn:
      return CellData(Shown(entry), Cell::After, role, AfterName());
    default:
      if (role == Qt::DisplayRole) {
        return ChangeColumnText(entry);
      }
      if (role == Qt::AccessibleTextRole) {
        return SpokenChangeColumnText(entry);
      }
      return CellData(Shown(entry), Cell::Change, role, AfterName());
  }
}

QVariant ApplyPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal ||
      (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
    return LineChangesModel::headerData(section, orientation, role);
  }
  switch (section) {
    case LineColumn:
      return QStringLiteral("Line");
    case NowColumn:
      return QStringLiteral("Now");
    case AfterColumn:
      return AfterName();
    case ChangeColumn:
      return QStringLiteral("Change");
  }
  return {};
}

void ApplyPreviewModel::SetPlan(ApplyPlan plan) {
  // The plan may change only between these two calls: views drop their old indexes and ask for the
  // row count anew, so none is left pointing at a row of the former plan.
  beginResetModel();
  plan_ = std::move(plan);
  endResetModel();
}

}  // namespace vyx
