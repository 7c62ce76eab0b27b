#include "RecipeStepsModel.h"

#include <QColor>
#include <QFont>
#include <charconv>

namespace vyx {
namespace {

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The text each text column edits.
template <typename Step>
auto* TextOf(Step& step, int column) {
  using Text = decltype(&step.name);
  switch (column) {
    case RecipeStepsModel::NameColumn:
      return &step.name;
    case RecipeStepsModel::StartColumn:
      return &step.start;
    case RecipeStepsModel::InsideColumn:
      return &step.inside;
    case RecipeStepsModel::SearchColumn:
      return &step.search;
    case RecipeStepsModel::TextColumn:
      return &step.actionText;
    default:
      return static_cast<Text>(nullptr);
  }
}

int ColumnOfKey(const std::string& key) {
  if (key == "name") {
    return RecipeStepsModel::NameColumn;
  }
  if (key == "start") {
    return RecipeStepsModel::StartColumn;
  }
  if (key == "inside") {
    return RecipeStepsModel::InsideColumn;
  }
  if (key == "end" || key == "end_at_bracket") {
    return RecipeStepsModel::EndColumn;
  }
  if (key == "search") {
    return RecipeStepsModel::SearchColumn;
  }
  if (key == "expect") {
    return RecipeStepsModel::ExpectColumn;
  }
  return RecipeStepsModel::TextColumn;  // the action's text
}

std::optional<std::int64_t> WholeNumber(const QString& text) {
  const std::string digits = text.trimmed().toStdString();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// One undo step: the rows before and after a change, and the row each of them is about.
class RecipeStepsModel::Change : public QUndoCommand {
 public:
  Change(RecipeStepsModel& model, const QString& what, std::vector<Row> after, int rowAfter,
         int rowBefore)
      : QUndoCommand(what),
        model_(model),
        before_(model.rows_),
        after_(std::move(after)),
        rowBefore_(rowBefore),
        rowAfter_(rowAfter) {}

  void redo() override { model_.SetRows(after_, rowAfter_); }
  void undo() override { model_.SetRows(before_, rowBefore_); }

 private:
  RecipeStepsModel& model_;
  std::vector<Row> before_;
  std::vector<Row> after_;
  int rowBefore_;
  int rowAfter_;
};

RecipeStepsModel::RecipeStepsModel(QObject* parent) : QAbstractTableModel(parent), undo_(this) {
  FindProblems();
}

QStringList RecipeStepsModel::ActionNames() {
  QStringList names;
  for (const StepAction action : kStepActions) {
    names << QString::fromUtf8(ActionKey(action));
  }
  return names;
}

int RecipeStepsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecipeStepsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags RecipeStepsModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

std::optional<std::string> RecipeStepsModel::ProblemAt(int row, int column) const {
  for (const RecipeProblem& problem : problems_) {
    if (problem.step && static_cast<int>(*problem.step) == row &&
        ColumnOfKey(problem.key) == column) {
      return problem.message;
    }
  }
  return std::nullopt;
}

QVariant RecipeStepsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
    return {};
  }
  const RecipeStep& step = StepAt(index.row());
  const int column = index.column();
  const bool bracket = column == EndColumn && step.endAtBracket;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (const std::u16string* text = TextOf(step, column)) {
        return ToQString(*text);
      }
      if (column == EndColumn) {
        return bracket && role == Qt::DisplayRole ? QStringLiteral("closing bracket")
                                                  : ToQString(step.end);
      }
      if (column == ActionColumn) {
        return QString::fromUtf8(ActionKey(step.action));
      }
      return QString::number(step.expect);
    case BracketRole:
      return column == EndColumn ? QVariant(step.endAtBracket) : QVariant();
    case Qt::FontRole:
      if (bracket) {
        QFont font;
        font.setItalic(true);
        return font;
      }
      return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      if (const std::optional<std::string> problem = ProblemAt(index.row(), column)) {
        return QString::fromStdString(*problem);
      }
      if (bracket) {
        return QStringLiteral("The block ends at its closing bracket");
      }
      return {};
    case Qt::BackgroundRole:
      if (ProblemAt(index.row(), column)) {
        return QColor(255, 210, 210);
      }
      return {};
    default:
      return {};
  }
}

QVariant RecipeStepsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (orientation == Qt::Vertical) {
    return section + 1;
  }
  switch (section) {
    case NameColumn:
      return QStringLiteral("Name");
    case StartColumn:
      return QStringLiteral("Start");
    case InsideColumn:
      return QStringLiteral("Must have");
    case EndColumn:
      return QStringLiteral("End");
    case SearchColumn:
      return QStringLiteral("Search");
    case ActionColumn:
      return QStringLiteral("Action");
    case TextColumn:
      return QStringLiteral("Text");
    case ExpectColumn:
      return QStringLiteral("Expect");
  }
  return {};
}

bool RecipeStepsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount()) {
    return false;
  }
  const int row = index.row();
  std::vector<Row> rows = rows_;
  RecipeStep& step = rows[static_cast<std::size_t>(row)].step;
  if (role == BracketRole && index.column() == EndColumn) {
    SetEnd(row, value.toBool(), ToQString(step.end));
    return true;
  }
  if (role != Qt::EditRole) {
    return false;
  }
  const QString text = value.toString();
  if (std::u16string* field = TextOf(step, index.column())) {
    *field = text.toStdU16String();
  } else if (index.column() == EndColumn) {
    SetEnd(row, false, text);
    return true;
  } else if (index.column() == ActionColumn) {
    const qsizetype action = ActionNames().indexOf(text);
    if (action < 0) {
      return false;
    }
    step.action = kStepActions[action];
  } else if (const std::optional<std::int64_t> expect = WholeNumber(text)) {
    step.expect = *expect;
  } else {
    return false;
  }
  if (!SaySame(step, StepAt(row))) {
    Push(QStringLiteral("Edit %1").arg(
             headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString().toLower()),
         std::move(rows), row, row);
  }
  return true;
}

void RecipeStepsModel::SetEnd(int row, bool atBracket, const QString& end) {
  std::vector<Row> rows = rows_;
  RecipeStep& step = rows.at(static_cast<std::size_t>(row)).step;
  step.endAtBracket = atBracket;
  // A step has one end rule or the other, never both.
  step.end = atBracket ? std::u16string() : end.toStdU16String();
  if (!SaySame(step, StepAt(row))) {
    Push(QStringLiteral("Edit end"), std::move(rows), row, row);
  }
}

RecipeStepsModel::Row RecipeStepsModel::NewRow(RecipeStep step) {
  step.header = {};
  step.keys.clear();
  return {std::move(step), nextId_++};
}

void RecipeStepsModel::AddStep(const RecipeStep& step) {
  std::vector<Row> rows = rows_;
  rows.push_back(NewRow(step));
  const int added = static_cast<int>(rows_.size());
  Push(QStringLiteral("Add step"), std::move(rows), added, added - 1);
}

void RecipeStepsModel::MoveUp(int row) {
  if (row <= 0 || row >= rowCount()) {
    return;
  }
  std::vector<Row> rows = rows_;
  std::swap(rows[static_cast<std::size_t>(row)], rows[static_cast<std::size_t>(row) - 1]);
  Push(QStringLiteral("Move up"), std::move(rows), row - 1, row);
}

void RecipeStepsModel::MoveDown(int row) {
  if (row < 0 || row + 1 >= rowCount()) {
    return;
  }
  std::vector<Row> rows = rows_;
  std::swap(rows[static_cast<std::size_t>(row)], rows[static_cast<std::size_t>(row) + 1]);
  Push(QStringLiteral("Move down"), std::move(rows), row + 1, row);
}

void RecipeStepsModel::Duplicate(int row) {
  if (row < 0 || row >= rowCount()) {
    return;
  }
  std::vector<Row> rows = rows_;
  rows.insert(rows.begin() + row + 1, NewRow(StepAt(row)));
  Push(QStringLiteral("Duplicate"), std::move(rows), row + 1, row);
}

void RecipeStepsModel::Remove(int row) {
  if (row < 0 || row >= rowCount()) {
    return;
  }
  std::vector<Row> rows = rows_;
  rows.erase(rows.begin() + row);
  const int shown = std::min(row, static_cast<int>(rows.size()) - 1);
  Push(QStringLiteral("Remove"), std::move(rows), shown, row);
}

void RecipeStepsModel::Push(const QString& what, std::vector<Row> rows, int rowAfter,
                            int rowBefore) {
  undo_.push(new Change(*this, what, std::move(rows), rowAfter, rowBefore));
}

void RecipeStepsModel::SetRows(std::vector<Row> rows, int row) {
  if (rows.size() == rows_.size()) {
    rows_ = std::move(rows);
    FindProblems();
    if (!rows_.empty()) {
      emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }
  } else {
    beginResetModel();
    rows_ = std::move(rows);
    FindProblems();
    endResetModel();
  }
  emit RowChanged(row);
}

void RecipeStepsModel::FindProblems() {
  problems_ = RecipeProblems(CurrentRecipe());
}

void RecipeStepsModel::Open(Recipe recipe) {
  beginResetModel();
  rows_.clear();
  sourceHeaders_.clear();
  for (const RecipeStep& step : recipe.steps) {
    Row row = NewRow(step);
    if (step.header.begin.line != 0) {
      sourceHeaders_[row.id] = step.header;
    }
    rows_.push_back(std::move(row));
  }
  recipe.steps.clear();
  source_ = std::move(recipe);
  FindProblems();
  endResetModel();
  undo_.clear();
}

Recipe RecipeStepsModel::CurrentRecipe() const {
  Recipe recipe;
  recipe.files = source_.files;
  recipe.sourceText = source_.sourceText;
  recipe.filesKey = source_.filesKey;
  for (const Row& row : rows_) {
    RecipeStep& step = recipe.steps.emplace_back(row.step);
    const auto place = sourceHeaders_.find(row.id);
    step.header = place != sourceHeaders_.end() ? place->second : TextRegion{};
  }
  return recipe;
}

void RecipeStepsModel::Saved(const Recipe& written) {
  source_ = written;
  source_.steps.clear();
  sourceHeaders_.clear();
  for (std::size_t i = 0; i < rows_.size() && i < written.steps.size(); ++i) {
    sourceHeaders_[rows_[i].id] = written.steps[i].header;
  }
  undo_.setClean();
}

}  // namespace vyx
