// Changes that are not saved are never lost without a question: Load, a dropped file and closing
// the window ask first, and the title shows whether there are any.
#include <QTest>

#include "IniFile.h"
#include "SettingsFile.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

constexpr const char* kFile =
    "export A is TAmmunitionDescriptor\n(\n    Range = 500\n)\n"
    "export B is TAmmunitionDescriptor\n(\n    Range = 40\n)";

// The bytes Save writes for a text with LF line breaks.
std::string AsSaved(std::string text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.replace(at, 1, "\r\n");
  }
  return "\xEF\xBB\xBF" + text;
}

class UnsavedChanges : public WindowFixture {
 protected:
  std::filesystem::path DataFile() const { return folder / "data.vyx"; }

  // Loads the two-block file into a new window, with the texts that list its two ranges.
  TForm22& LoadedWindow(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, kFile);
    window_ = NewWindow();
    Field(1)->setText(QString::fromStdString(file.string()));
    Field(2)->setText("TAmmunitionDescriptor");
    Field(4)->setText("");
    Field(3)->setText(")");
    Field(5)->setText("Range = ");
    Field(7)->setText("2");
    window_->findChild<QRadioButton*>("RadioButton2")->setChecked(true);
    Click("Load");
    EXPECT_EQ(window_->StatusText(), "Loaded.");
    return *window_;
  }
  QLineEdit* Field(int number) {
    return window_->findChild<QLineEdit*>(QStringLiteral("LabeledEdit%1").arg(number));
  }
  void Click(const char* name) {
    QTest::mouseClick(window_->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  void Type(const char* text) {
    window_->Memo1().setFocus();
    QTest::keyClicks(&window_->Memo1(), text);
  }
  void Undo() { QTest::keyClick(&window_->Memo1(), Qt::Key_Z, Qt::ControlModifier); }
  void Apply() {
    Click("Locate");
    Click("Apply");
  }
  std::string FirstLine() {
    std::string scratch;
    return std::string(window_->Lines().ReadUtf8(0, scratch));
  }

  std::unique_ptr<TForm22> window_;
};

TEST_F(UnsavedChanges, OnlyAChangeSinceTheLastLoadOrSaveIsQuestioned) {
  // Steps: e a hand edit, a an Apply, u undo, s Save.
  struct Case {
    const char* steps;
    bool asked;
  };
  const Case cases[] = {
      {"", false},   {"e", true},   {"a", true},   {"eu", false},
      {"au", false}, {"es", false}, {"ase", true}, {"asu", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    dialogs.questions.clear();
    LoadedWindow(DataFile());
    for (const char step : std::string_view(c.steps)) {
      switch (step) {
        case 'e':
          Type("x");
          break;
        case 'a':
          Apply();
          break;
        case 'u':
          Undo();
          break;
        case 's':
          Click("Save");
          break;
      }
    }
    EXPECT_EQ(window_->HasUnsavedChanges(), c.asked);
    const QString title = c.asked ? "Vyx file editor - data.vyx *" : "Vyx file editor - data.vyx";
    EXPECT_EQ(window_->windowTitle(), title);
    dialogs.saveChoice = SaveChoice::DontSave;
    Click("Load");
    EXPECT_EQ(dialogs.questions,
              c.asked ? QStringList{"Save changes to data.vyx?"} : QStringList{});
    EXPECT_EQ(window_->StatusText(), "Loaded.");
    EXPECT_FALSE(window_->HasUnsavedChanges());
    EXPECT_EQ(window_->windowTitle(), "Vyx file editor - data.vyx");
  }
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(UnsavedChanges, CancelKeepsEverythingDontSaveLoadsAndSaveSavesFirst) {
  LoadedWindow(DataFile());
  Type("x");
  const std::filesystem::path other = folder / "other.vyx";
  WriteBytes(other, "other file");
  Field(1)->setText(QString::fromStdString(other.string()));
  const QString fieldText = Field(1)->text();

  dialogs.saveChoice = SaveChoice::Cancel;
  Click("Load");
  EXPECT_EQ(FirstLine(), "xexport A is TAmmunitionDescriptor");
  EXPECT_EQ(Field(1)->text(), fieldText);
  EXPECT_EQ(ReadBytes(DataFile()), kFile);
  EXPECT_EQ(window_->windowTitle(), "Vyx file editor - data.vyx *");

  // Save writes the document to the file it came from, not to the one about to be loaded.
  dialogs.saveChoice = SaveChoice::Save;
  Click("Load");
  EXPECT_EQ(dialogs.questions.size(), 2);
  EXPECT_EQ(ReadBytes(DataFile()), AsSaved(std::string("x") + kFile));
  EXPECT_EQ(ReadBytes(other), "other file");
  EXPECT_EQ(FirstLine(), "other file");
  EXPECT_EQ(window_->windowTitle(), "Vyx file editor - other.vyx");

  Type("y");
  dialogs.saveChoice = SaveChoice::DontSave;
  Field(1)->setText(QString::fromStdString(DataFile().string()));
  Click("Load");
  EXPECT_EQ(ReadBytes(other), "other file");
  EXPECT_EQ(FirstLine(), "xexport A is TAmmunitionDescriptor");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(UnsavedChanges, ASaveThatDoesNotHappenStopsTheLoad) {
  // The document's folder is gone: the save fails, and its failure is shown.
  const std::filesystem::path inFolder = folder / "gone" / "data.vyx";
  LoadedWindow(inFolder);
  Type("x");
  std::filesystem::remove_all(inFolder.parent_path());
  dialogs.saveChoice = SaveChoice::Save;
  dialogs.answerYes = true;  // to overwrite the file that is gone, where the save asks
  Click("Load");
  EXPECT_EQ(dialogs.questions.value(0), "Save changes to data.vyx?");
  EXPECT_EQ(dialogs.failures.size(), 1);
  EXPECT_EQ(FirstLine(), "xexport A is TAmmunitionDescriptor");
  EXPECT_TRUE(window_->HasUnsavedChanges());

  // The file changed since the load and the user keeps the other program's version.
  dialogs.failures.clear();
  LoadedWindow(DataFile());
  Type("x");
  WriteBytes(DataFile(), "written elsewhere");
  dialogs.answerYes = false;
  Click("Load");
  EXPECT_EQ(ReadBytes(DataFile()), "written elsewhere");
  EXPECT_EQ(FirstLine(), "xexport A is TAmmunitionDescriptor");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(UnsavedChanges, ClosingAsksFirstAndWritesTheSettingsOnlyWhenItCloses) {
  LoadedWindow(DataFile());
  Type("x");
  Field(7)->setText("3");

  dialogs.saveChoice = SaveChoice::Cancel;
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

  // A save that fails keeps the window open, and nothing of this close is stored.
  std::filesystem::remove(DataFile());
  std::filesystem::create_directory(DataFile());  // a folder where the file was
  dialogs.saveChoice = SaveChoice::Save;
  EXPECT_FALSE(window_->close());
  EXPECT_EQ(dialogs.failures.size(), 1);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  std::filesystem::remove(DataFile());

  dialogs.saveChoice = SaveChoice::DontSave;
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(dialogs.questions, QStringList(3, "Save changes to data.vyx?"));
  FieldTexts stored;
  ReadSettings(SettingsFile(), stored);
  EXPECT_EQ(stored.MultiplyVal, u"3");
  EXPECT_FALSE(std::filesystem::exists(DataFile()));

  // With Save the document is written, then the settings.
  dialogs.questions.clear();
  LoadedWindow(DataFile());
  Type("z");
  dialogs.saveChoice = SaveChoice::Save;
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(ReadBytes(DataFile()), AsSaved(std::string("z") + kFile));
}

TEST_F(UnsavedChanges, TextTypedBeforeAnyLoadIsNamedAfterThePathField) {
  window_ = NewWindow();
  EXPECT_EQ(window_->windowTitle(), "Vyx file editor");
  Type("new");
  EXPECT_EQ(window_->windowTitle(), "Vyx file editor - Untitled *");
  Field(1)->setText(QString::fromStdString(DataFile().string()));
  EXPECT_EQ(window_->windowTitle(), "Vyx file editor - data.vyx *");
  dialogs.saveChoice = SaveChoice::Cancel;
  EXPECT_FALSE(window_->close());
  EXPECT_EQ(dialogs.questions, QStringList{"Save changes to data.vyx?"});
  dialogs.saveChoice = SaveChoice::Save;
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(ReadBytes(DataFile()), "\xEF\xBB\xBFnew");
}

}  // namespace
}  // namespace vyx::testing
