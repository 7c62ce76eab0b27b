#include "UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "TGoToLineDialog.h"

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

SaveChoice ModalDialogs::AskSaveChanges(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  // The same words on every platform, whatever the style would call the buttons.
  box.button(QMessageBox::Save)->setText(QStringLiteral("Save"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
  box.setDefaultButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::DontSave;
    default:
      return SaveChoice::Cancel;
  }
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

std::optional<int> ModalDialogs::AskLineNumber(QWidget* parent, int current, int last) {
  TGoToLineDialog dialog(current, last, parent);
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return dialog.LineNumber();
}

std::optional<QString> ModalDialogs::ChooseRecipeFile(QWidget* parent, const QString& fileName,
                                                      RecipeFileUse use) {
  const bool open = use == RecipeFileUse::Open;
  QFileDialog dialog(parent, open ? QStringLiteral("Open Recipe") : QStringLiteral("Save Recipe"));
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("Recipes (*.toml)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("toml"));
  if (!fileName.isEmpty()) {
    dialog.selectFile(fileName);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

std::optional<QString> ModalDialogs::ChooseFolder(QWidget* parent, const QString& caption,
                                                  const QString& folder) {
  QFileDialog dialog(parent, caption, folder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

std::optional<int> ModalDialogs::AskToChoose(QWidget* parent, const QString& question,
                                             const QStringList& choices) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                  QMessageBox::NoButton, parent);
  std::vector<QAbstractButton*> buttons;
  for (const QString& choice : choices) {
    buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
  }
  box.setDefaultButton(box.addButton(QMessageBox::Cancel));
  box.exec();
  const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  if (chosen == buttons.end()) {
    return std::nullopt;
  }
  return static_cast<int>(chosen - buttons.begin());
}

}  // namespace vyx
