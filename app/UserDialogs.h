#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vyx {

// The answers to the question about changes that are not saved.
enum class SaveChoice { Save, DontSave, Cancel };

// The modal boxes and the file dialog, behind one seam so that tests can answer them without
// anything modal blocking.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // A failure: the error icon and OK, with the application title as caption.
  virtual void ShowFailure(QWidget* parent, const QString& text) = 0;
  // A message of the program's own: no icon, OK only.
  virtual void ShowNotice(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No (No the default); true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& question) = 0;
  // A question with OK and Cancel; true when the user chose OK.
  virtual bool AskOkCancel(QWidget* parent, const QString& question) = 0;
  // A question with Save, Don't Save and Cancel (Cancel the default).
  virtual SaveChoice AskSaveChanges(QWidget* parent, const QString& question) = 0;
  // The chosen existing file's full path, or nothing when the user cancelled.
  virtual std::optional<QString> ChooseFile(QWidget* parent, const QString& fileName) = 0;
  // A line number from 1 to last, starting at current; nothing when the user cancelled.
  virtual std::optional<int> AskLineNumber(QWidget* parent, int current, int last) = 0;

  // A recipe file to open (an existing one) or to save to (asking before a file is replaced),
  // starting at fileName; its full path, or nothing when the user cancelled.
  enum class RecipeFileUse { Open, Save };
  virtual std::optional<QString> ChooseRecipeFile(QWidget* parent, const QString& fileName,
                                                  RecipeFileUse use) = 0;
  // An existing folder, starting at folder; its full path, or nothing when the user cancelled.
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption,
                                              const QString& folder) = 0;
  // A question answered by one of the choices or Cancel (the default); the choice's index, or
  // nothing for Cancel.
  virtual std::optional<int> AskToChoose(QWidget* parent, const QString& question,
                                         const QStringList& choices) = 0;
};

class ModalDialogs : public UserDialogs {
 public:
  void ShowFailure(QWidget* parent, const QString& text) override;
  void ShowNotice(QWidget* parent, const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& question) override;
  bool AskOkCancel(QWidget* parent, const QString& question) override;
  SaveChoice AskSaveChanges(QWidget* parent, const QString& question) override;
  std::optional<QString> ChooseFile(QWidget* parent, const QString& fileName) override;
  std::optional<int> AskLineNumber(QWidget* parent, int current, int last) override;
  std::optional<QString> ChooseRecipeFile(QWidget* parent, const QString& fileName,
                                          RecipeFileUse use) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption,
                                      const QString& folder) override;
  std::optional<int> AskToChoose(QWidget* parent, const QString& question,
                                 const QStringList& choices) override;
};

}  // namespace vyx
