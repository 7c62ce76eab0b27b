// The recipe window runs its recipe on the loaded document, after a preview, as one undo step of
// the editor, and on a folder, all or nothing, on a thread of its own with a progress window that
// can cancel it and a report whose rows load their files in the editor.
#include <QPlainTextEdit>
#include <map>

#include "EditorCalls.h"
#include "RecipeFixture.h"
#include "TFolderRunProgress.h"
#include "TFolderRunReport.h"
#include "TRecipePreview.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUnits =
    "export A is TUnit\n(\n    Cost = 35\n    Range = 2\n)\nexport B is TUnit\n(\n    Cost = 5\n)";

std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      contents[fs::relative(entry.path(), folder).generic_string()] = ReadBytes(entry.path());
    }
  }
  return contents;
}

class RecipeRunWindowTest : public RecipeFixture {
 protected:
  // The recipe of the main window's texts: in blocks from "export" to ")", the number after
  // search multiplied by factor.
  void AddMultiply(const QString& search, const QString& factor) {
    SetMainTexts("export", "", ")", search, 2);
    EndAtBracket()->setChecked(false);
    Edit(7)->setText(factor);
    RecipeClick("AddCurrentButton");
  }
  void AddReplace(const QString& search, const QString& replacement) {
    SetMainTexts("export", "", ")", search, 1);
    EndAtBracket()->setChecked(false);
    Edit(6)->setText(replacement);
    RecipeClick("AddCurrentButton");
  }

  TRecipePreview& RunOnFile() {
    RecipeClick("RunOnFileButton");
    TRecipePreview* preview = Recipe().Preview();
    EXPECT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    return *preview;
  }
  QString PreviewCell(const TRecipePreview& preview, int row, int column) {
    return preview.Model().index(row, column).data().toString();
  }

  // Runs on the folder the folder dialog answers with, and waits until the run is over.
  void RunOnFolder(const fs::path& files, const char* button = "RunOnFolderButton") {
    dialogs.chosenFolder = QString::fromStdU16String(files.u16string());
    RecipeClick(button);
    ASSERT_TRUE(Recipe().Running());
    ASSERT_NE(Recipe().Progress(), nullptr);
    EXPECT_TRUE(Recipe().Progress()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Recipe().Running(); }, 60'000));
    EXPECT_FALSE(Recipe().Progress()->isVisible());
  }
  TFolderRunReport& Report() {
    TFolderRunReport* report = Recipe().Report();
    EXPECT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    return *report;
  }
  int ReportRowOf(const std::string& name) {
    const FolderReportModel& model = Report().Model();
    for (int row = 0; row < model.rowCount(); ++row) {
      if (model.ReportAt(row).file.relative.generic_string() == name) {
        return row;
      }
    }
    return -1;
  }
  void DoubleClickReportRow(int row) {
    QTableView& table = Report().Table();
    QApplication::processEvents();  // the report laid out as shown
    table.scrollTo(Report().Model().index(row, 0));
    const QRect cell = table.visualRect(Report().Model().index(row, 0));
    ASSERT_FALSE(cell.isEmpty());
    // Through the window, as the window system hands a double-click over.
    QTest::mouseDClick(Report().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       table.viewport()->mapTo(&Report(), cell.center()));
  }
  int CaretLine() {
    const EditorCalls editor = Memo().Calls();
    return static_cast<int>(editor.LineOf(editor.SelectionStart()));
  }

  // Five files of which the third has a number that the recipe's multiply makes overflow.
  fs::path FiveFilesTheThirdFailing() {
    const fs::path mod = folder / "mod";
    fs::create_directories(mod / "units");
    for (const char* name : {"a.vyx", "b.vyx", "units/c.vyx", "units/d.vyx", "z.vyx"}) {
      WriteBytes(mod / name, std::string("export X is TUnit\n(\n    Cost = ") +
                                 (std::string(name) == "units/c.vyx" ? "1e4932" : "3") + "\n)\n");
    }
    return mod;
  }
};

TEST_F(RecipeRunWindowTest, RunOnThisFileShowsEveryRewriteAndItsApplyIsOneUndoStep) {
  WriteBytes(folder / "units.vyx", kUnits);
  LoadIntoMain(folder / "units.vyx");
  // A hand edit first: it stays in the history below the recipe's one step.
  Memo().setFocus();
  Memo().Calls().GoToPosition(Memo().Calls().Length());
  QTest::keyClicks(&Memo(), " ");
  const std::vector<std::u16string> edited = DocumentLines();

  Recipe();
  AddMultiply("Cost = ", "2");
  AddReplace("Cost = 70", "Cost = 71");
  AddReplace("Range = ", "Reach = ");
  TRecipePreview& preview = RunOnFile();
  EXPECT_EQ(DocumentLines(), edited);  // the preview tries the recipe on a trial of the text
  EXPECT_EQ(preview.SummaryText(),
            "4 changes on 3 lines, no failure\n"
            "step 1: 2 lines found, 2 changed\n"
            "step 2: 1 line found, 1 changed\n"
            "step 3: 1 line found, 1 changed");
  ASSERT_EQ(preview.Model().rowCount(), 4);
  const QString rows[4][5] = {
      {"1", "3", "    Cost = 35", "    Cost = 70", QString::fromUtf8("35 \u2192 70")},
      {"1", "8", "    Cost = 5", "    Cost = 10", QString::fromUtf8("5 \u2192 10")},
      {"2", "3", "    Cost = 70", "    Cost = 71", QString::fromUtf8("Cost = 70 \u2192 Cost = 71")},
      {"3", "4", "    Range = 2", "    Reach = 2", QString::fromUtf8("Range =  \u2192 Reach = ")},
  };
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < RecipePreviewModel::ColumnCount; ++column) {
      EXPECT_EQ(PreviewCell(preview, row, column), rows[row][column]) << row << "," << column;
    }
  }
  EXPECT_EQ(preview.Model()
                .index(0, RecipePreviewModel::AfterColumn)
                .data(LineChangesModel::MarkRole)
                .toPoint(),
            QPoint(11, 2));

  ClickIn(&preview.ApplyButton());
  EXPECT_FALSE(preview.isVisible());
  std::vector<std::u16string> expected = edited;
  expected[2] = u"    Cost = 71";
  expected[3] = u"    Reach = 2";
  expected[7] = u"    Cost = 10";
  EXPECT_EQ(DocumentLines(), expected);
  EXPECT_TRUE(Button("Save")->isEnabled());
  EXPECT_TRUE(Window().windowTitle().endsWith(" *"));

  // One Ctrl+Z takes the whole recipe back, the next one the hand edit; Ctrl+Y brings it again.
  Memo().setFocus();
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocumentLines(), edited);
  QTest::keyClick(&Memo(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(DocumentLines(), expected);
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocumentLines()[8], u")");
  EXPECT_TRUE(dialogs.failures.isEmpty());
  EXPECT_TRUE(dialogs.notices.isEmpty());
}

// Apply applies exactly what the preview shows: when the document or the recipe changed since,
// it applies nothing and shows the recipe anew. A recipe that fails cannot be applied at all.
TEST_F(RecipeRunWindowTest, APreviewOverTakenByChangesOrShowingAFailureAppliesNothing) {
  WriteBytes(folder / "units.vyx", kUnits);
  LoadIntoMain(folder / "units.vyx");
  Recipe();
  AddMultiply("Cost = ", "2");
  TRecipePreview& preview = RunOnFile();
  TypeIntoCell(0, RecipeStepsModel::TextColumn, "3");
  const std::vector<std::u16string> before = DocumentLines();
  ClickIn(&preview.ApplyButton());
  ASSERT_EQ(dialogs.notices.size(), 1);
  EXPECT_EQ(dialogs.notices[0],
            "The document or the recipe has changed since this preview was made, so nothing was "
            "applied. The preview now shows what the recipe would do.");
  EXPECT_EQ(DocumentLines(), before);
  EXPECT_TRUE(preview.isVisible());
  EXPECT_EQ(PreviewCell(preview, 0, RecipePreviewModel::AfterColumn), "    Cost = 105");

  TypeIntoCell(0, RecipeStepsModel::TextColumn, "1e4932");
  AddReplace("Tag = ", "x");
  RunOnFile();
  EXPECT_EQ(preview.SummaryText(),
            "0 changes on 0 lines before the failure\n"
            "step 1: 2 lines found, 0 changed\n"
            "step 2: 0 lines found, 0 changed\n"
            "step 1 fails at line 3: Floating point overflow.\n"
            "Nothing can be applied: the recipe stops at its failure, as a run over a folder "
            "would.");
  EXPECT_FALSE(preview.ApplyButton().isEnabled());
  EXPECT_EQ(DocumentLines(), before);
}

TEST_F(RecipeRunWindowTest, AFolderRunWithAFailingFileWritesNothingAndTheReportNamesIt) {
  const fs::path mod = FiveFilesTheThirdFailing();
  const auto before = Contents(mod);
  Recipe();
  AddMultiply("Cost = ", "10");
  RunOnFolder(mod);
  EXPECT_EQ(Contents(mod), before);
  TFolderRunReport& report = Report();
  EXPECT_TRUE(report.SummaryText().startsWith(
      "5 files read, nothing written: every file is as it was.\nstep 1: 5 lines found, 4 "
      "changed in 4 files"))
      << report.SummaryText().toStdString();
  const QString failing = QString::fromStdU16String((mod / "units" / "c.vyx").u16string());
  EXPECT_EQ(report.FailuresText(), failing + ":3: step 1: Floating point overflow.");
  const int row = ReportRowOf("units/c.vyx");
  ASSERT_GE(row, 0);
  EXPECT_EQ(report.Model().index(row, report.Model().FailureColumn()).data().toString(),
            "line 3: step 1: Floating point overflow.");
  EXPECT_TRUE(report.Model().index(row, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(report.Model()
                .index(ReportRowOf("a.vyx"), FolderReportModel::FirstStepColumn)
                .data()
                .toString(),
            "1 of 1");
  EXPECT_EQ(dialogs.folderDialogStarts, QStringList{""});

  // The failing file in the editor, at the line that failed.
  DoubleClickReportRow(row);
  EXPECT_EQ(Edit(1)->text(), failing);
  EXPECT_EQ(Window().StatusText(), "Loaded.");
  EXPECT_EQ(CaretLine(), 2);
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

// A run that goes through writes the changed files (here into an output folder, at their places);
// a double-click loads one as written, asking first about unsaved changes in the editor. A dry
// run shows the same report and each file's diff, and writes nothing.
TEST_F(RecipeRunWindowTest, ARunWritesTheChangedFilesAndTheReportLoadsThemAskingFirst) {
  const fs::path mod = FiveFilesTheThirdFailing();
  fs::remove(mod / "units/c.vyx");
  WriteBytes(mod / "b.vyx", "nothing to change\n");
  const auto before = Contents(mod);
  const fs::path out = folder / "out";
  Recipe();
  AddMultiply("Cost = ", "10");
  // An output folder must be given in full: relative, it would land wherever the program runs.
  Recipe().findChild<QLineEdit*>("OutFolder")->setText("out");
  RecipeClick("RunOnFolderButton");
  EXPECT_EQ(dialogs.failures, QStringList{"The output folder \"out\" is not a full path; choose "
                                          "it with \"...\" or type it in full."});
  EXPECT_FALSE(Recipe().Running());
  dialogs.failures.clear();
  Recipe().findChild<QLineEdit*>("OutFolder")->setText(QString::fromStdU16String(out.u16string()));

  RunOnFolder(mod, "DryRunButton");
  EXPECT_EQ(Contents(mod), before);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Report().windowTitle(), "Dry run of the recipe");
  EXPECT_TRUE(Report().SummaryText().startsWith(
      "4 files read, 3 would change; nothing written (dry run)\n"))
      << Report().SummaryText().toStdString();
  EXPECT_EQ(Report().Model().rowCount(), 3);
  EXPECT_TRUE(Report().findChild<QPlainTextEdit*>("Diff")->isVisible());
  EXPECT_TRUE(Report().DiffText().contains("-    Cost = 3\n+    Cost = 30\n"))
      << Report().DiffText().toStdString();

  RunOnFolder(mod);
  EXPECT_EQ(Contents(mod), before);
  const std::string written =
      "\xEF\xBB\xBF"
      "export X is TUnit\r\n(\r\n    Cost = 30\r\n)\r\n";
  EXPECT_EQ(Contents(out), (std::map<std::string, std::string>{
                               {"a.vyx", written}, {"units/d.vyx", written}, {"z.vyx", written}}));
  EXPECT_TRUE(Report().SummaryText().startsWith("4 files read, 3 changed and written to "));
  EXPECT_FALSE(Report().findChild<QPlainTextEdit*>("Diff")->isVisible());
  EXPECT_TRUE(Report().FailuresText().isEmpty());

  // A hand edit in the editor: the double-click asks first, and Cancel keeps the document.
  WriteBytes(folder / "mine.vyx", "mine\n");
  LoadIntoMain(folder / "mine.vyx");
  Memo().setFocus();
  QTest::keyClicks(&Memo(), "x");
  const int row = ReportRowOf("units/d.vyx");
  dialogs.saveChoice = SaveChoice::Cancel;
  DoubleClickReportRow(row);
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(dialogs.questions[0], "Save changes to mine.vyx?");
  EXPECT_EQ(DocumentLines()[0], u"xmine");
  dialogs.saveChoice = SaveChoice::DontSave;
  DoubleClickReportRow(row);
  EXPECT_EQ(Edit(1)->text(), QString::fromStdU16String((out / "units" / "d.vyx").u16string()));
  EXPECT_EQ(DocumentLines()[2], u"    Cost = 30");
  EXPECT_EQ(CaretLine(), 2);
  EXPECT_EQ(ReadBytes(folder / "mine.vyx"), "mine\n");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(RecipeRunWindowTest, ACancelBeforeTheWritesLeavesEveryFileAsItWas) {
  const fs::path mod = folder / "many";
  fs::create_directories(mod);
  for (int index = 0; index < 1500; ++index) {
    WriteBytes(mod / (std::to_string(index) + ".vyx"), "export X is TUnit\n(\n    Cost = 3\n)\n");
  }
  const auto before = Contents(mod);
  Recipe();
  AddMultiply("Cost = ", "10");
  dialogs.chosenFolder = QString::fromStdU16String(mod.u16string());
  RecipeClick("RunOnFolderButton");
  // At once, while the files are read: the new contents go in place only after the last one.
  TFolderRunProgress& progress = *Recipe().Progress();
  ClickIn(&progress.CancelButton());
  EXPECT_FALSE(progress.CancelButton().isEnabled());
  EXPECT_EQ(progress.CancelButton().text(), "Stopping...");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Recipe().Running(); }, 60'000));
  EXPECT_EQ(dialogs.notices, QStringList{"The run was cancelled before anything was written: "
                                         "every file is as it was."});
  EXPECT_EQ(Contents(mod), before);
  EXPECT_EQ(Recipe().Report(), nullptr);
  EXPECT_FALSE(progress.isVisible());
}

}  // namespace
}  // namespace vyx::testing
