/*
 * Puts messages and questions to the user in dialogs built on the stack, each call blocking in
 * exec() until its dialog is closed. The message boxes take their caption from the application
 * name, so that must be set before the first one is shown.
 */
#include "UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vyx {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void ModalDialogs::ShowFailure(QWidget* parent, const QString& text) {
  ShowBox(parent, QMessageBox::Critical, text);
}

void ModalDialogs::ShowNotice(QWidget* parent, const QString& text) {
  ShowBox(parent, QMessageBox::NoIcon, text);
}

bool ModalDialogs::AskYesNo(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  // Whatever exec() returns other than Yes counts as No, so closing the box with Escape declines
  // too.
  return box.exec() == QMessageBox::Yes;
}

bool ModalDialogs::AskOkCancel(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                  QMessageBox::Ok | QMessageBox::Cancel, parent);
  // Enter alone must not take the step the user is being warned about.
  box.setDefaultButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

std::optional<QString> ModalDialogs::ChooseFile(QWidget* parent, const QString& fileName) {
  QFileDialog dialog(parent, QStringLiteral("Select VYX File"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix(QStringLiteral("vyx"));
  if (!fileName.isEmpty()) {
    dialog.selectFile(fileName);
  }
  // A cancelled dialog and an accepted one without a file give the same empty result, so
  // constFirst() below has an element to return.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

}  // namespace vyx
