// The recipe window's table of steps: made from the main window's fields, edited in place with
// every fault marked at once, reordered, every change undone and redone, kept in recipe files,
// and remembered between runs.
#include <QAccessible>
#include <QComboBox>

#include "IniFile.h"
#include "RecipeFile.h"
#include "RecipeFixture.h"
#include "RecipeSettings.h"

namespace vyx::testing {
namespace {

const std::filesystem::path kFixtures = VYX_APP_FIXTURES;
const std::filesystem::path kRecipeFixtures = VYX_RECIPE_FIXTURES;
const QString kRange = "PorteeMaximale" + QString(20, ' ') + "= ";

class RecipeWindowTest : public RecipeFixture {
 protected:
  // A step made in the main window: its texts and action, then "Add current".
  void AddStep(const QString& start, const QString& end, const QString& search, int radio,
               const QString& text) {
    SetMainTexts(start, "", end, search, radio);
    EndAtBracket()->setChecked(false);
    Edit(radio == 1 ? 6 : 7)->setText(text);
    RecipeClick("AddCurrentButton");
  }
  QStringList Searches() {
    QStringList searches;
    for (int row = 0; row < Rows(); ++row) {
      searches << Cell(row, Column::SearchColumn);
    }
    return searches;
  }
};

TEST_F(RecipeWindowTest, AddCurrentMakesAStepOfTheMainWindowsFieldsAndAsksForAnAction) {
  Memo().setFocus();
  TRecipeWindow& recipe = Recipe();  // Alt+R
  EXPECT_FALSE(recipe.isModal());
  EXPECT_EQ(recipe.windowTitle(), "Recipe");
  EXPECT_EQ(QString(Button("Recipe")->text()).remove(u'&'), "Recipe...");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Button("Recipe"))->text(QAccessible::Name),
            "Recipe...");

  // No action chosen: the window asks which; Cancel adds nothing.
  SetMainTexts("is TAmmunitionDescriptor", "'WTYP_SMG'", "]", kRange, 0);
  RecipeClick("AddCurrentButton");
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(dialogs.questions[0],
            "No action is chosen in the main window. Which action should the new step take? "
            "[Replace/Multiply]");
  EXPECT_EQ(Rows(), 0);
  dialogs.choice = 1;
  RecipeClick("AddCurrentButton");
  // The chosen action, and the end rule of the main window's check box.
  SetMainTexts("TTagsModuleDescriptor", "", ")", "\"OldTag\"", 1);
  Edit(6)->setText("\"NewTag\"");
  EndAtBracket()->setChecked(true);
  RecipeClick("AddCurrentButton");
  EXPECT_EQ(dialogs.questions.size(), 2);

  ASSERT_EQ(Rows(), 2);
  const QString expected[2][8] = {
      {"", "is TAmmunitionDescriptor", "'WTYP_SMG'", "]", kRange, "multiply", "0.5", "1"},
      {"", "TTagsModuleDescriptor", "", "closing bracket", "\"OldTag\"", "replace", "\"NewTag\"",
       "1"},
  };
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < Column::ColumnCount; ++column) {
      EXPECT_EQ(Cell(row, column), expected[row][column]) << row << "," << column;
      EXPECT_FALSE(Marked(row, column)) << row << "," << column;
    }
  }
  EXPECT_EQ(recipe.Model().index(1, Column::EndColumn).data(RecipeStepsModel::BracketRole),
            QVariant(true));
  EXPECT_EQ(recipe.windowTitle(), "Recipe *");
  // The main window went on working beside it.
  EXPECT_TRUE(Window().isEnabled());
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(RecipeWindowTest, AFaultInACellIsMarkedAtOnceWithItsReasonAndKeepsTheRecipeFromRunning) {
  Recipe();
  AddStep("export", ")", "Cost = ", 2, "2");
  TypeIntoCell(0, Column::TextColumn, "0,5");
  EXPECT_EQ(Cell(0, Column::TextColumn), "0,5");
  EXPECT_TRUE(Marked(0, Column::TextColumn));
  EXPECT_EQ(Tip(0, Column::TextColumn), "the multiply text \"0,5\" of step 1 is not a number");
  TypeIntoCell(0, Column::StartColumn, "");
  EXPECT_EQ(Tip(0, Column::StartColumn), "step 1 has no start text");
  // The action from the list of actions: set takes a number too.
  auto* actions = qobject_cast<QComboBox*>(OpenEditor(0, Column::ActionColumn));
  ASSERT_NE(actions, nullptr);
  actions->setCurrentText("set");
  CommitEditor(actions);
  EXPECT_EQ(Cell(0, Column::ActionColumn), "set");
  EXPECT_EQ(Tip(0, Column::TextColumn), "the set text \"0,5\" of step 1 is not a number");
  // The expectation takes digits only.
  TypeIntoCell(0, Column::ExpectColumn, "-x3");
  EXPECT_EQ(Cell(0, Column::ExpectColumn), "3");
  EXPECT_FALSE(Marked(0, Column::ExpectColumn));

  dialogs.chosenRecipeFile = QString::fromStdU16String((folder / "bad.toml").u16string());
  RecipeClick("SaveButton");
  RecipeClick("RunOnFileButton");
  ASSERT_EQ(dialogs.failures.size(), 2);
  EXPECT_EQ(dialogs.failures[0],
            "The recipe is not saved, as it could not run:\nstep 1 has no start text\n"
            "the set text \"0,5\" of step 1 is not a number");
  EXPECT_EQ(dialogs.failures[1],
            "The recipe cannot run:\nstep 1 has no start text\n"
            "the set text \"0,5\" of step 1 is not a number");
  EXPECT_FALSE(std::filesystem::exists(folder / "bad.toml"));
  EXPECT_EQ(Recipe().Preview(), nullptr);

  // Each edit is one undo step: back to the number that was fine.
  for (int i = 0; i < 3; ++i) {
    UndoInRecipe();
  }
  EXPECT_EQ(Cell(0, Column::StartColumn), "export");
  EXPECT_EQ(Cell(0, Column::TextColumn), "0,5");
  UndoInRecipe();
  EXPECT_EQ(Cell(0, Column::TextColumn), "2");
  EXPECT_FALSE(Marked(0, Column::TextColumn));
  EXPECT_TRUE(Recipe().Model().Problems().empty());
}

// As in the main window, the end is a text or the closing bracket, never both: the check box
// switches the text off, and a step keeps no end text beside the bracket.
TEST_F(RecipeWindowTest, TheEndIsATextOrTheClosingBracket) {
  Recipe();
  AddStep("export", ")", "Cost = ", 2, "2");
  QWidget* end = OpenEditor(0, Column::EndColumn);
  ASSERT_NE(end, nullptr);
  auto* bracket = end->findChild<QCheckBox*>("EndAtBracket");
  auto* text = end->findChild<QLineEdit*>("EndText");
  ASSERT_NE(bracket, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(bracket->isChecked());
  EXPECT_EQ(text->text(), ")");
  QTest::mouseClick(bracket, Qt::LeftButton);
  EXPECT_FALSE(text->isEnabled());
  CommitEditor(text);
  EXPECT_EQ(Cell(0, Column::EndColumn), "closing bracket");
  EXPECT_EQ(Recipe().Model().CurrentRecipe().steps[0].end, u"");
  EXPECT_TRUE(Recipe().Model().CurrentRecipe().steps[0].endAtBracket);

  end = OpenEditor(0, Column::EndColumn);
  bracket = end->findChild<QCheckBox*>("EndAtBracket");
  text = end->findChild<QLineEdit*>("EndText");
  EXPECT_TRUE(bracket->isChecked());
  EXPECT_EQ(text->text(), "");
  QTest::mouseClick(bracket, Qt::LeftButton);
  QTest::keyClicks(text, "]");
  CommitEditor(text);
  EXPECT_EQ(Cell(0, Column::EndColumn), "]");
  UndoInRecipe();
  EXPECT_EQ(Cell(0, Column::EndColumn), "closing bracket");
  // Neither: the cell says what is missing.
  end = OpenEditor(0, Column::EndColumn);
  QTest::mouseClick(end->findChild<QCheckBox*>("EndAtBracket"), Qt::LeftButton);
  CommitEditor(end->findChild<QLineEdit*>("EndText"));
  EXPECT_TRUE(Marked(0, Column::EndColumn));
  EXPECT_EQ(Tip(0, Column::EndColumn),
            "step 1 has no end: give end = \"TEXT\" or end_at_bracket = true");
}

TEST_F(RecipeWindowTest, StepsMoveDuplicateAndGoAndEveryChangeIsUndoneAndRedone) {
  Recipe();
  for (const char* search : {"A = ", "B = ", "C = "}) {
    AddStep("export", ")", search, 1, "x");
  }
  std::vector<QStringList> seen{Searches()};
  SelectRow(2);
  RecipeClick("MoveUpButton");
  seen.push_back(Searches());
  EXPECT_EQ(seen.back(), (QStringList{"A = ", "C = ", "B = "}));
  EXPECT_EQ(Recipe().Table().currentIndex().row(), 1);  // the moved step stays chosen
  RecipeClick("MoveUpButton");
  RecipeClick("MoveDownButton");
  RecipeClick("MoveDownButton");
  seen.push_back(Searches());
  EXPECT_EQ(seen.back(), (QStringList{"A = ", "B = ", "C = "}));
  SelectRow(0);
  RecipeClick("DuplicateButton");
  seen.push_back(Searches());
  EXPECT_EQ(seen.back(), (QStringList{"A = ", "A = ", "B = ", "C = "}));
  SelectRow(2);
  RecipeClick("RemoveButton");
  seen.push_back(Searches());
  EXPECT_EQ(seen.back(), (QStringList{"A = ", "A = ", "C = "}));
  EXPECT_EQ(Recipe().windowTitle(), "Recipe *");

  // Ctrl+Z takes back one change at a time (the two moves that undid each other too), Ctrl+Y
  // brings them again.
  UndoInRecipe();
  EXPECT_EQ(Searches(), seen[3]);
  UndoInRecipe();
  EXPECT_EQ(Searches(), seen[2]);
  for (int i = 0; i < 3; ++i) {
    UndoInRecipe();
  }
  EXPECT_EQ(Searches(), seen[1]);
  UndoInRecipe();
  EXPECT_EQ(Searches(), seen[0]);
  for (int i = 0; i < 6; ++i) {
    RedoInRecipe();
  }
  EXPECT_EQ(Searches(), seen[4]);
  for (int i = 0; i < 9; ++i) {
    UndoInRecipe();
  }
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Recipe().windowTitle(), "Recipe");
}

// What the window writes is byte for byte the fixture, which the batch tool reads to the same
// recipe; reopened and saved again, the file stays the same bytes.
TEST_F(RecipeWindowTest, SavedAndReopenedARecipeIsTheFixtureByteForByte) {
  Recipe();
  SetMainTexts("is TAmmunitionDescriptor", "'WTYP_SMG'", "]", kRange, 2);
  EndAtBracket()->setChecked(true);
  RecipeClick("AddCurrentButton");
  TypeIntoCell(0, Column::NameColumn, "SMG range");
  AddStep("TTagsModuleDescriptor", "]", "\"OldTag\"", 1, "\"NewTag\"");
  TypeIntoCell(1, Column::ExpectColumn, "0");

  const std::filesystem::path file = folder / "made here.toml";
  dialogs.chosenRecipeFile = QString::fromStdU16String(file.u16string());
  RecipeClick("SaveButton");  // a new recipe: Save asks for the file
  ASSERT_EQ(dialogs.recipeDialogStarts.size(), 1);
  const std::string fixture = ReadBytes(kFixtures / "recipe-window.toml");
  EXPECT_EQ(ReadBytes(file), fixture);
  EXPECT_EQ(Recipe().windowTitle(), "Recipe - made here.toml");
  EXPECT_EQ(Recipe().RecipeFile(), file);
  EXPECT_EQ(ReadRecipeFile(file).steps.size(), 2u);

  // Changed and saved again: the change only; changed back, the bytes of before.
  TypeIntoCell(0, Column::TextColumn, "0.25");
  RecipeClick("SaveButton");
  EXPECT_EQ(dialogs.recipeDialogStarts.size(), 1);  // saved to its file without asking
  std::string changed = fixture;
  changed.replace(changed.find("multiply = \"0.5\""), 16, "multiply = \"0.25\"");
  EXPECT_EQ(ReadBytes(file), changed);
  UndoInRecipe();
  RecipeClick("SaveButton");
  EXPECT_EQ(ReadBytes(file), fixture);

  // Opened in a new window: the same steps, and saved unchanged the same bytes.
  const QString cells = [&] {
    QStringList all;
    for (int row = 0; row < Rows(); ++row) {
      for (int column = 0; column < Column::ColumnCount; ++column) {
        all << Cell(row, column);
      }
    }
    return all.join('|');
  }();
  RecipeClick("CloseButton");
  auto other = NewWindow();
  other->RecipeClick();
  TRecipeWindow& reopened = *other->RecipeWindow();
  dialogs.chosenRecipeFile = QString::fromStdU16String(file.u16string());
  QTest::mouseClick(reopened.findChild<QPushButton*>("OpenButton"), Qt::LeftButton);
  QStringList all;
  for (int row = 0; row < reopened.Model().rowCount(); ++row) {
    for (int column = 0; column < Column::ColumnCount; ++column) {
      all << reopened.Model().index(row, column).data().toString();
    }
  }
  EXPECT_EQ(all.join('|'), cells);
  QTest::mouseClick(reopened.findChild<QPushButton*>("SaveButton"), Qt::LeftButton);
  EXPECT_EQ(ReadBytes(file), fixture);
  EXPECT_TRUE(dialogs.failures.isEmpty());
  EXPECT_TRUE(dialogs.notices.isEmpty());
}

TEST_F(RecipeWindowTest, AHandWrittenRecipeKeepsItsCommentsAndSaysWhichItDrops) {
  const std::filesystem::path file = folder / "hand-written.toml";
  const std::string handWritten = ReadBytes(kRecipeFixtures / "hand-written.toml");
  WriteBytes(file, handWritten);
  Recipe();
  dialogs.chosenRecipeFile = QString::fromStdU16String(file.u16string());
  RecipeClick("OpenButton");
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(0, Column::NameColumn), "SMG range");
  TypeIntoCell(1, Column::TextColumn, "45");
  RecipeClick("SaveButton");
  std::string expected = handWritten;
  expected.replace(expected.find("set = \"40\""), 10, "set = \"45\"");
  EXPECT_EQ(ReadBytes(file), expected);
  EXPECT_TRUE(dialogs.notices.isEmpty());

  SelectRow(0);
  RecipeClick("RemoveButton");
  RecipeClick("SaveButton");
  ASSERT_EQ(dialogs.notices.size(), 1);
  EXPECT_EQ(dialogs.notices[0],
            "These comments went with the steps or keys removed:\n# Shorter SMG ranges.\n"
            "# shown in the summary\n# halve");
  EXPECT_EQ(ReadRecipeFile(file).steps.size(), 2u);

  // A recipe file with a fault is refused with where it is, and the steps stay as they were.
  WriteBytes(folder / "typo.toml", "[[step]]\nserach = \"x\"\n");
  dialogs.chosenRecipeFile = QString::fromStdU16String((folder / "typo.toml").u16string());
  RecipeClick("OpenButton");
  ASSERT_EQ(dialogs.failures.size(), 1);
  EXPECT_TRUE(dialogs.failures[0].contains("typo.toml:2:1: unknown key \"serach\" in step 1"))
      << dialogs.failures[0].toStdString();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Recipe().RecipeFile(), file);
}

// Unsaved recipe changes ask before they would be lost, as the main window does; the window keeps
// its recipe file and folders in the settings file's own section, and opens that file again.
TEST_F(RecipeWindowTest, ChangesAskBeforeClosingAndTheWindowRemembersItsFileAndFolders) {
  Recipe();
  AddStep("export", ")", "Cost = ", 2, "2");
  dialogs.saveChoice = SaveChoice::Cancel;
  QTest::keyClick(&Recipe(), Qt::Key_Escape);
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(dialogs.questions[0], "Save changes to Untitled?");
  EXPECT_TRUE(Recipe().isVisible());
  // Closing the main window asks about the recipe first; Cancel keeps both open.
  Window().close();
  EXPECT_EQ(dialogs.questions.size(), 2);
  EXPECT_TRUE(Window().isVisible());

  const std::filesystem::path file = folder / "kept.toml";
  dialogs.saveChoice = SaveChoice::Save;
  dialogs.chosenRecipeFile = QString::fromStdU16String(file.u16string());
  Recipe().findChild<QLineEdit*>("OutFolder")->setText("C:\\mods\\out");
  RecipeClick("CloseButton");
  EXPECT_FALSE(Window().RecipeWindow()->isVisible());
  EXPECT_EQ(ReadRecipeFile(file).steps.size(), 1u);
  RecipeSettings kept = ReadRecipeSettings(SettingsFile());
  EXPECT_EQ(kept.RecipeFile, file.u16string());
  EXPECT_EQ(kept.OutFolder, u"C:\\mods\\out");
  // The main window's keys stay in their own section.
  EXPECT_EQ(TIniFile(SettingsFile()).ReadString(u"Options", u"RecipeFile", u"absent"), u"absent");

  auto next = NewWindow();
  next->RecipeClick();
  TRecipeWindow& reopened = *next->RecipeWindow();
  EXPECT_EQ(reopened.RecipeFile(), file);
  EXPECT_EQ(reopened.Model().rowCount(), 1);
  EXPECT_EQ(reopened.windowTitle(), "Recipe - kept.toml");
  EXPECT_EQ(reopened.findChild<QLineEdit*>("OutFolder")->text(), "C:\\mods\\out");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

}  // namespace
}  // namespace vyx::testing
