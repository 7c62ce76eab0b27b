#include "RecipePreviewModel.h"

namespace vyx {
namespace {

QString AfterName() {
  return QStringLiteral("After the step");
}

}  // namespace

int RecipePreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(trial_.outcome.edits.size());
}

int RecipePreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecipePreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
    return {};
  }
  const StepEdit& edit = EditAt(index.row());
  if (index.column() == StepColumn) {
    const RecipeStep& step = trial_.recipe.steps[edit.step];
    QString label = QString::number(edit.step + 1);
    if (!step.name.empty()) {
      label += QLatin1Char(' ') + QString::fromStdU16String(step.name);
    }
    switch (role) {
      case Qt::DisplayRole:
        return label;
      case Qt::AccessibleTextRole:
        return QStringLiteral("Step ") + label;
      default:
        return {};
    }
  }
  const ShownChange shown{edit.line, edit.before, &edit.change};
  switch (index.column()) {
    case LineColumn:
      return CellData(shown, Cell::Number, role, AfterName());
    case NowColumn:
      return CellData(shown, Cell::Now, role, AfterName());
    case AfterColumn:
      return CellData(shown, Cell::After, role, AfterName());
    default:
      return CellData(shown, Cell::Change, role, AfterName());
  }
}

QVariant RecipePreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal ||
      (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
    return LineChangesModel::headerData(section, orientation, role);
  }
  switch (section) {
    case StepColumn:
      return QStringLiteral("Step");
    case LineColumn:
      return QStringLiteral("Line");
    case NowColumn:
      return QStringLiteral("Before the step");
    case AfterColumn:
      return AfterName();
    case ChangeColumn:
      return QStringLiteral("Change");
  }
  return {};
}

void RecipePreviewModel::SetTrial(RecipeTrial trial) {
  beginResetModel();
  trial_ = std::move(trial);
  endResetModel();
}

}  // namespace vyx
