#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "BackgroundRecipeRun.h"
#include "FolderReportModel.h"

class QTableView;

namespace Ui {
class TFolderRunReport;
}

namespace vyx {

// The modeless report of a recipe run over a folder: how it ended, what each step did, the
// failures and unmet expectations, and a row per file that changed or failed; after a dry run
// also the diff of the file chosen. A double-click on a row asks for that file to be loaded, at
// its first changed line (or the line that failed): the file as written, or as it is when
// nothing was written.
class TFolderRunReport : public QDialog {
  Q_OBJECT

 public:
  TFolderRunReport(const QFont& listFont, QWidget* parent);
  ~TFolderRunReport() override;

  void ShowOutcome(const Recipe& recipe, const RecipeRunOptions& options,
                   BackgroundRecipeRun::Outcome outcome);

  QString SummaryText() const;
  QString FailuresText() const;
  QString DiffText() const;
  const FolderReportModel& Model() const { return model_; }
  QTableView& Table();
  // The file a row stands for, as it now is on the disk, and the line to show (from 0).
  std::pair<std::filesystem::path, int> FileOf(int row) const;

 signals:
  void FileChosen(const std::filesystem::path& file, int line);

 private:
  void ShowDiff();

  std::unique_ptr<Ui::TFolderRunReport> ui_;
  FolderReportModel model_;
  RecipeRunOptions options_;
  RecipeRunResult result_;
};

}  // namespace vyx
