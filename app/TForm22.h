#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <memory>

#include "ApplyPlan.h"
#include "FieldTexts.h"
#include "FileOrigin.h"
#include "LocatedNoNumbers.h"
#include "RecipeHost.h"
#include "ResultListModel.h"

class QLabel;
class QLineEdit;

namespace Ui {
class TForm22;
}

namespace vyx {

class EditorLineDocument;
class FindInEditor;
class TApplyPreview;
class TRecipeWindow;
class TUSynMemo;
class UserDialogs;

// The program's one window. Each handler reads the controls it needs, calls the tested core or
// settings code, and sets the controls; a failure ends the handler where it stands and goes to
// the failure box.
class TForm22 : public QMainWindow, public RecipeHost {
  Q_OBJECT

 public:
  TForm22(std::filesystem::path settingsFile, UserDialogs& dialogs, QWidget* parent = nullptr);
  ~TForm22() override;

  // The file named on the command line: its full path goes into the path field, and Load loads
  // it once the event loop runs, after the window is shown, with Load's messages if it fails.
  void LoadFileAtStart(const QString& file);

  void FormCreate();
  void FormClose();
  void SpeedButton1Click();
  void LabeledEdit1Change();
  void CheckBox1Click();
  void LoadClick();
  void LocateClick();
  void Button1Click();
  void PreviewClick();
  void PreviewApplyClick();
  void SaveClick();
  void ListBox1Click();
  void Memo1Change();
  // Ctrl+G: asks for a line and puts the caret at its start.
  void GoToLineKey();

  // Whether the document has changed since it was last loaded or saved; undoing back to that
  // state counts as unchanged.
  bool HasUnsavedChanges() const;

  QString StatusText() const;
  TUSynMemo& Memo1();
  EditorLineDocument& Lines();
  const ResultListModel& Results() const { return results_; }
  // The preview window, once Preview has opened it.
  TApplyPreview* ApplyPreview() { return preview_; }

  // Opens the recipe window (Alt+R), which keeps its steps while it is closed.
  void RecipeClick();
  TRecipeWindow* RecipeWindow() { return recipe_; }
  // What the recipe window reaches of this one.
  LineDocument& RecipeDocument() override;
  FieldTexts RecipeFields() const override;
  void RecipeApplied() override;
  void ShowRecipeLine(int line) override;
  bool LoadRecipeResult(const std::filesystem::path& file, int line) override;
  QFont PreviewFont() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Which edit shows which of the field texts, in the order of the edits.
  using FieldEdit = std::pair<QLineEdit*, std::u16string FieldTexts::*>;
  std::array<FieldEdit, 7> FieldEdits() const;
  FieldTexts CurrentFields() const;
  ApplyInputs CurrentApplyInputs() const;
  QFont ListFont() const;
  void RunApply(const ApplyPlan& plan);
  // Asks before a multiply by a factor that is no number, which would make every value 0.
  bool FactorAccepted(const ApplyInputs& inputs);
  // Asks before a multiply writes 0 after the search text on lines that have no number there.
  bool ZeroWritingAccepted(std::size_t linesWithoutNumber);
  std::size_t NoNumberLines(const ApplyInputs& inputs) const;
  void ShowApplied(ApplyOutcome outcome);
  // Asks what to do with changes that are not saved before they would be lost: true when the
  // caller may go on (nothing to lose, Don't Save, or Save and the save was done).
  bool UnsavedChangesSettled();
  // The file that the question about unsaved changes names and its Save writes: the one the
  // document was loaded from or last saved to, or the path field's when there is none.
  std::filesystem::path SaveTarget() const;
  // The Save button's work; false when the user chose not to overwrite a file changed since.
  bool SaveTo(const std::filesystem::path& path);
  void LoadFile();
  void SettleInterruptedSave(const std::filesystem::path& path);
  // A file dropped anywhere on the window, the editor and the fields included.
  void LoadDroppedFile(const QString& path);
  void ShowTitle();
  void ShowFields(const FieldTexts& texts);
  void SetStatus(const QString& text);
  void Repaint();
  std::filesystem::path FilePath() const;
  void ConnectHandlers();
  void ConnectKeys();

  std::unique_ptr<Ui::TForm22> ui_;
  std::filesystem::path settingsFile_;
  UserDialogs& dialogs_;
  ResultListModel results_;
  LocatedNoNumbers noNumbers_;
  QLabel* statusPanel_;
  FileOrigin origin_;
  // The file the document was last loaded from or saved to; empty before the first.
  std::filesystem::path documentFile_;
  TApplyPreview* preview_ = nullptr;
  TRecipeWindow* recipe_ = nullptr;
  FindInEditor* find_;

  friend class FormLocateSink;
};

}  // namespace vyx
