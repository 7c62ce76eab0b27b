#include "TFolderRunProgress.h"

#include <QCloseEvent>

#include "ui_TFolderRunProgress.h"

namespace vyx {
namespace {

int Percent(std::size_t done, std::size_t count) {
  return count == 0 ? 0 : static_cast<int>(done * 100 / count);
}

}  // namespace

TFolderRunProgress::TFolderRunProgress(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFolderRunProgress>()) {
  ui_->setupUi(this);
  ui_->Bar->setRange(0, 100);
  connect(ui_->CancelButton, &QPushButton::clicked, this, &TFolderRunProgress::CancelClicked);
}

TFolderRunProgress::~TFolderRunProgress() = default;

void TFolderRunProgress::Begin() {
  ui_->FilesLabel->setText(QStringLiteral("Looking for the files..."));
  ui_->FileLabel->clear();
  ui_->TimeLabel->clear();
  ui_->NoteLabel->clear();
  ui_->Bar->setValue(0);
  ui_->CancelButton->setEnabled(true);
  ui_->CancelButton->setText(QStringLiteral("Cancel"));
  show();
  raise();
  activateWindow();
}

void TFolderRunProgress::Show(const BackgroundRecipeRun::Progress& progress,
                              std::chrono::milliseconds taken) {
  if (progress.writing) {
    ui_->FilesLabel->setText(
        QStringLiteral("Writing %1 of %2 files").arg(progress.written).arg(progress.toWrite));
    ui_->Bar->setValue(Percent(progress.written, progress.toWrite));
    ui_->CancelButton->setEnabled(false);
  } else if (progress.files > 0) {
    ui_->FilesLabel->setText(
        QStringLiteral("%1 of %2 files done").arg(progress.filesDone).arg(progress.files));
    ui_->Bar->setValue(Percent(progress.filesDone, progress.files));
  }
  const QString file = QString::fromStdU16String(progress.current.u16string());
  ui_->FileLabel->setText(
      ui_->FileLabel->fontMetrics().elidedText(file, Qt::ElideMiddle, ui_->FileLabel->width()));
  ui_->FileLabel->setToolTip(file);
  // Tenths of a second: the window shows that it is alive even while one large file is read.
  ui_->TimeLabel->setText(QString::number(static_cast<double>(taken.count()) / 1000.0, 'f', 1) +
                          QStringLiteral(" s"));
  // Painted at each look, also while nothing in it changes (the last files' flush to the disk
  // can take a second): so it is never more than one look old.
  update();
}

void TFolderRunProgress::Stopping() {
  ui_->CancelButton->setEnabled(false);
  ui_->CancelButton->setText(QStringLiteral("Stopping..."));
}

void TFolderRunProgress::TooLateToStop() {
  ui_->CancelButton->setEnabled(false);
  ui_->NoteLabel->setText(
      QStringLiteral("The files are being written: it is too late to stop the run."));
}

QString TFolderRunProgress::FilesText() const {
  return ui_->FilesLabel->text();
}

QString TFolderRunProgress::NoteText() const {
  return ui_->NoteLabel->text();
}

QPushButton& TFolderRunProgress::CancelButton() {
  return *ui_->CancelButton;
}

void TFolderRunProgress::reject() {
  emit CancelClicked();
}

void TFolderRunProgress::closeEvent(QCloseEvent* event) {
  // The window goes when the run is over, not before.
  event->ignore();
  emit CancelClicked();
}

}  // namespace vyx
