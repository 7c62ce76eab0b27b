#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "UserDialogs.h"

namespace vyx::bench {

// A window benchmark expects no failure and no question: one of them ends the run with its text,
// as a figure measured past it would mean nothing. Notices end it too unless a benchmark allows
// them; the file dialog is never opened.
class FatalDialogs : public UserDialogs {
 public:
  void ShowFailure(QWidget*, const QString& text) override {
    qFatal("failure: %s", qPrintable(text));
  }
  void ShowNotice(QWidget*, const QString& text) override {
    qFatal("notice: %s", qPrintable(text));
  }
  bool AskYesNo(QWidget*, const QString& question) override {
    qFatal("question: %s", qPrintable(question));
  }
  bool AskOkCancel(QWidget*, const QString& question) override {
    qFatal("question: %s", qPrintable(question));
  }
  SaveChoice AskSaveChanges(QWidget*, const QString& question) override {
    qFatal("question: %s", qPrintable(question));
  }
  std::optional<QString> ChooseFile(QWidget*, const QString&) override { return std::nullopt; }
  std::optional<int> AskLineNumber(QWidget*, int, int) override { return std::nullopt; }
  // The folder dialog answers with the folder a benchmark runs a recipe on.
  std::optional<QString> folder;
  std::optional<QString> ChooseRecipeFile(QWidget*, const QString&, RecipeFileUse) override {
    return std::nullopt;
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override {
    return folder;
  }
  std::optional<int> AskToChoose(QWidget*, const QString& question, const QStringList&) override {
    qFatal("question: %s", qPrintable(question));
  }
};

}  // namespace vyx::bench
