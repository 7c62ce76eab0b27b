#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "RecipeStepsModel.h"
#include "TRecipeWindow.h"
#include "WindowFixture.h"

namespace vyx::testing {

// The main window with its recipe window, driven through their widgets.
class RecipeFixture : public WindowFixture {
 protected:
  using Column = RecipeStepsModel::Column;

  // Alt+R in the main window, as a user opens it.
  TRecipeWindow& Recipe() {
    const auto shown = [this] {
      return Window().RecipeWindow() != nullptr && Window().RecipeWindow()->isVisible();
    };
    if (!shown()) {
      Window().activateWindow();
      // A mnemonic clicks its button a moment later, as a click shows.
      QTest::keyClick(Window().windowHandle(), Qt::Key_R, Qt::AltModifier);
      EXPECT_TRUE(QTest::qWaitFor(shown));
    }
    TRecipeWindow* recipe = Window().RecipeWindow();
    if (recipe == nullptr) {
      // Nothing below can go on without it.
      std::abort();
    }
    return *recipe;
  }
  QPushButton* RecipeButton(const char* name) { return Recipe().findChild<QPushButton*>(name); }
  void ClickIn(QWidget* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void RecipeClick(const char* name) { ClickIn(RecipeButton(name)); }
  void MainClick(const char* name) { ClickIn(Button(name)); }

  QString Cell(int row, int column) {
    return Recipe().Model().index(row, column).data().toString();
  }
  QString Tip(int row, int column) {
    return Recipe().Model().index(row, column).data(Qt::ToolTipRole).toString();
  }
  bool Marked(int row, int column) {
    return Recipe().Model().index(row, column).data(Qt::BackgroundRole).isValid();
  }
  int Rows() { return Recipe().Model().rowCount(); }
  void SelectRow(int row) {
    QTableView& table = Recipe().Table();
    table.setFocus();
    table.setCurrentIndex(Recipe().Model().index(row, Column::SearchColumn));
  }

  // Opens the cell's editor as a user does (F2), for the test to fill; the editor has the focus.
  QWidget* OpenEditor(int row, int column) {
    QTableView& table = Recipe().Table();
    table.setFocus();
    table.setCurrentIndex(Recipe().Model().index(row, column));
    QTest::keyClick(&table, Qt::Key_F2);
    // The cell's editor lies on the table's viewport, in the cell.
    for (QWidget* child : table.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible()) {
        return child;
      }
    }
    return nullptr;
  }
  // Types into a text cell's editor over what it holds, and Enter.
  void TypeIntoCell(int row, int column, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(row, column));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Delete);
    } else {
      QTest::keyClicks(edit, text);
    }
    CommitEditor(edit);
  }
  // Enter in a cell's editor: the table takes the text at its next turn of the event loop.
  void CommitEditor(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }

  // Keys as the window system hands them over, so that the window's shortcuts see them.
  void PressInRecipe(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Recipe().activateWindow();
    Recipe().Table().setFocus();
    QTest::keyClick(Recipe().windowHandle(), key, modifiers);
  }
  void UndoInRecipe() { PressInRecipe(Qt::Key_Z, Qt::ControlModifier); }
  void RedoInRecipe() { PressInRecipe(Qt::Key_Y, Qt::ControlModifier); }

  // The main window's block and search texts, and the action chosen (0: none).
  void SetMainTexts(const QString& start, const QString& inside, const QString& end,
                    const QString& search, int radio) {
    Edit(2)->setText(start);
    Edit(4)->setText(inside);
    Edit(3)->setText(end);
    Edit(5)->setText(search);
    for (int number : {1, 2}) {
      Radio(number)->setAutoExclusive(false);
      Radio(number)->setChecked(number == radio);
      Radio(number)->setAutoExclusive(true);
    }
  }
  QCheckBox* EndAtBracket() { return Window().findChild<QCheckBox*>("CheckBox1"); }

  void LoadIntoMain(const std::filesystem::path& file) {
    Edit(1)->setText(QString::fromStdU16String(file.u16string()));
    MainClick("Load");
    ASSERT_EQ(Window().StatusText(), "Loaded.");
  }
};

}  // namespace vyx::testing
