#pragma once

#include <QAbstractTableModel>
#include <QUndoStack>
#include <map>
#include <optional>
#include <vector>

#include "Recipe.h"
#include "RecipeProblems.h"

namespace vyx {

// The steps of the recipe in the recipe window, one row each, and the recipe file they were read
// from. Every change goes through the undo stack, one undo step each. Cells whose text keeps the
// recipe from running (a missing text, a number text that is no number, two steps of one name)
// are marked, with the reason as their tool tip.
//
// Each row keeps which step of the source text it stands for, so that the file written keeps the
// comments and the layout of that step (RecipeFileText): a step keeps its place in the text
// however it is edited or moved, and a duplicate or a new step is written anew.
class RecipeStepsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column {
    NameColumn,
    StartColumn,
    InsideColumn,
    EndColumn,
    SearchColumn,
    ActionColumn,
    TextColumn,
    ExpectColumn,
    ColumnCount
  };
  // Of the end column: true when the step's blocks end at their closing bracket.
  static constexpr int BracketRole = Qt::UserRole + 1;

  explicit RecipeStepsModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Text cells take any text (one that keeps the recipe from running is marked); the action
  // takes its name in a recipe file ("at_least"), the expectation a whole number from 0 on.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The action names as a recipe file writes them, in the order the action column offers them.
  static QStringList ActionNames();

  // A recipe read from a file, or a new empty one: the undo history is emptied, and the steps
  // count as saved.
  void Open(Recipe recipe);
  // The recipe as the rows now say it, with the source text it was read from or last written as
  // and where each row's step stands in it.
  Recipe CurrentRecipe() const;
  // The recipe was written as written (read back from its text): that text is the source from
  // now on, and the steps count as saved.
  void Saved(const Recipe& written);
  bool IsModified() const { return !undo_.isClean(); }
  const std::vector<RecipeProblem>& Problems() const { return problems_; }

  void AddStep(const RecipeStep& step);
  void SetEnd(int row, bool atBracket, const QString& end);
  void MoveUp(int row);
  void MoveDown(int row);
  void Duplicate(int row);
  void Remove(int row);

  QUndoStack& UndoStack() { return undo_; }

 signals:
  // After a change, or its undo or redo, the row that the change is about, to be shown.
  void RowChanged(int row);

 private:
  struct Row {
    RecipeStep step;
    int id = 0;  // which step of the source it stands for, if it is one (sourceHeaders_)
  };
  class Change;

  const RecipeStep& StepAt(int row) const { return rows_[static_cast<std::size_t>(row)].step; }
  // Pushes an undo step that makes the rows these; the change is about rowAfter, and its undo
  // about rowBefore.
  void Push(const QString& what, std::vector<Row> rows, int rowAfter, int rowBefore);
  // Sets the rows, telling the views as little as they need.
  void SetRows(std::vector<Row> rows, int row);
  void FindProblems();
  std::optional<std::string> ProblemAt(int row, int column) const;
  Row NewRow(RecipeStep step);

  std::vector<Row> rows_;
  std::vector<RecipeProblem> problems_;
  // The source as last read or written, and where each step of it stands in it, by row id.
  Recipe source_;
  std::map<int, TextRegion> sourceHeaders_;
  int nextId_ = 1;
  QUndoStack undo_;
};

}  // namespace vyx
