#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>

#include "BackgroundRecipeRun.h"
#include "RecipeSettings.h"
#include "RecipeStepsModel.h"

class QTableView;

namespace Ui {
class TRecipeWindow;
}

namespace vyx {

class RecipeHost;
class TFolderRunProgress;
class TFolderRunReport;
class TRecipePreview;
class UserDialogs;

// The recipe window: a table of steps built from the main window's fields and edited in place,
// kept in recipe files the batch tool runs, tried on the loaded document with a preview, and run
// on a folder, all or nothing, on a thread of its own with a progress window and a report. It
// runs recipes only through the core's one run (TryRecipe and BackgroundRecipeRun); it adds the
// views. Modeless: the main window goes on working beside it.
class TRecipeWindow : public QDialog {
  Q_OBJECT

 public:
  TRecipeWindow(RecipeHost& host, UserDialogs& dialogs, std::filesystem::path settingsFile,
                QWidget* parent);
  ~TRecipeWindow() override;

  void AddCurrentClick();
  void MoveUpClick();
  void MoveDownClick();
  void DuplicateClick();
  void RemoveClick();
  void OpenClick();
  void SaveClick();
  void SaveAsClick();
  void RunOnFileClick();
  void PreviewApplyClick();
  void RunOnFolderClick();
  void DryRunClick();
  void OutFolderButtonClick();
  void CancelRunClick();

  // Asks about recipe changes not saved (Save, Don't Save, Cancel) and keeps the window's
  // settings; false when the window must stay open.
  bool CloseAllowed();

  RecipeStepsModel& Model() { return model_; }
  QTableView& Table();
  // The recipe file the steps were last read from or saved to; empty for a new recipe.
  const std::filesystem::path& RecipeFile() const { return file_; }
  TRecipePreview* Preview() { return preview_; }
  TFolderRunProgress* Progress() { return progress_; }
  TFolderRunReport* Report() { return report_; }
  bool Running() const { return run_ != nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Escape and the Close button close as the close box does, with the same question.
  void reject() override;

 private:
  int CurrentRow() const;
  void ShowRow(int row);
  void ShowTitle();
  // Asks about recipe changes not saved before they would be lost: true when the caller may go
  // on (nothing to lose, Don't Save, or Save and the save was done).
  bool ChangesSettled();
  void OpenFile(const std::filesystem::path& file);
  // Asks for a file and writes the steps to it; false when cancelled or not written.
  bool SaveAs();
  // Writes the steps to the file; false when the recipe cannot be saved as it stands.
  bool SaveTo(const std::filesystem::path& file);
  // Says what keeps the recipe from running, if anything; true when it can run.
  bool Runnable(const Recipe& recipe);
  void RunOnFolder(bool dryRun);
  void WatchRun();
  void ConnectHandlers();

  std::unique_ptr<Ui::TRecipeWindow> ui_;
  RecipeHost& host_;
  UserDialogs& dialogs_;
  std::filesystem::path settingsFile_;
  RecipeSettings settings_;
  std::filesystem::path file_;
  RecipeStepsModel model_;
  TRecipePreview* preview_ = nullptr;
  TFolderRunProgress* progress_ = nullptr;
  TFolderRunReport* report_ = nullptr;
  // The run over a folder while it goes, what it was started with, and the clock that looks at
  // it: the window's thread only looks, so that it stays free to paint and answer.
  std::unique_ptr<BackgroundRecipeRun> run_;
  Recipe runRecipe_;
  RecipeRunOptions runOptions_;
  std::chrono::steady_clock::time_point runStarted_;
  QTimer runWatch_;
};

}  // namespace vyx
