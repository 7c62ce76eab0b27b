#pragma once

#include <QDialog>
#include <chrono>
#include <memory>

#include "BackgroundRecipeRun.h"

class QPushButton;

namespace Ui {
class TFolderRunProgress;
}

namespace vyx {

// The progress of a recipe run over a folder: files done of files, the current file, the time
// taken, and Cancel, which stops the run with every file as it was until the writes begin. It
// only shows what it is given; the recipe window watches the run and tells it.
class TFolderRunProgress : public QDialog {
  Q_OBJECT

 public:
  explicit TFolderRunProgress(QWidget* parent);
  ~TFolderRunProgress() override;

  // A new run begins: the window shows, with nothing done yet.
  void Begin();
  void Show(const BackgroundRecipeRun::Progress& progress, std::chrono::milliseconds taken);
  // Cancel was asked for in time: the run stops before its next file.
  void Stopping();
  // Cancel came too late: the files are being written.
  void TooLateToStop();

  QString FilesText() const;
  QString NoteText() const;
  QPushButton& CancelButton();

 signals:
  // The Cancel button, Escape or the window's close box.
  void CancelClicked();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui::TFolderRunProgress> ui_;
};

}  // namespace vyx
