#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "UserDialogs.h"

namespace vyx::testing {

// Answers the window's boxes and file dialog at once and writes down what they would have shown.
class RecordingDialogs : public UserDialogs {
 public:
  QStringList failures;
  QStringList notices;
  QStringList fileDialogStarts;                  // the name each file dialog started with
  std::optional<QString> chosenFile;             // the answer of the file dialog; nothing = cancel
  QStringList questions;                         // of every kind, in order
  bool answerYes = false;                        // the answer to every yes-or-no question
  bool answerOk = false;                         // the answer to every OK-or-Cancel question
  SaveChoice saveChoice = SaveChoice::DontSave;  // the answer to every question about saving
  std::optional<int> lineNumber;                 // the go-to-line answer; nothing = cancel
  QStringList lineQuestions;                     // "current of last" for each go-to-line question

  void ShowFailure(QWidget*, const QString& text) override { failures << text; }
  void ShowNotice(QWidget*, const QString& text) override { notices << text; }
  bool AskYesNo(QWidget*, const QString& question) override {
    questions << question;
    return answerYes;
  }
  bool AskOkCancel(QWidget*, const QString& question) override {
    questions << question;
    return answerOk;
  }
  SaveChoice AskSaveChanges(QWidget*, const QString& question) override {
    questions << question;
    return saveChoice;
  }
  std::optional<QString> ChooseFile(QWidget*, const QString& fileName) override {
    fileDialogStarts << fileName;
    return chosenFile;
  }
  std::optional<int> AskLineNumber(QWidget*, int current, int last) override {
    lineQuestions << QStringLiteral("%1 of %2").arg(current).arg(last);
    return lineNumber;
  }

  QStringList recipeDialogStarts;           // the name each recipe file dialog started with
  std::optional<QString> chosenRecipeFile;  // the answer of the recipe file dialogs
  QStringList folderDialogStarts;           // the folder each folder dialog started with
  std::optional<QString> chosenFolder;      // the answer of the folder dialogs
  std::optional<int> choice;                // the answer to every question with choices
  std::optional<QString> ChooseRecipeFile(QWidget*, const QString& fileName,
                                          RecipeFileUse) override {
    recipeDialogStarts << fileName;
    return chosenRecipeFile;
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString& start) override {
    folderDialogStarts << start;
    return chosenFolder;
  }
  std::optional<int> AskToChoose(QWidget*, const QString& question,
                                 const QStringList& choices) override {
    questions << question + " [" + choices.join(QLatin1Char('/')) + "]";
    return choice;
  }
};

}  // namespace vyx::testing
