// Saves pictures of the recipe window with a recipe file opened, and of the report of its dry
// run on a folder:
//   recipe_screenshot RECIPE_FILE VYX_FILE FOLDER WINDOW_PNG REPORT_PNG
// VYX_FILE is loaded in the main window first. Runs headless (QT_QPA_PLATFORM=offscreen); the
// README's pictures are made with it.
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

#include "FailureHandler.h"
#include "FloatingPoint.h"
#include "RecipeSettings.h"
#include "TFolderRunReport.h"
#include "TForm22.h"
#include "TRecipeWindow.h"
#include "UserDialogs.h"
#include "VyxApplication.h"

namespace {

// The folder dialog answers with the folder given; everything else is shown as ever.
class PictureDialogs : public vyx::ModalDialogs {
 public:
  explicit PictureDialogs(QString folder) : folder_(std::move(folder)) {}
  std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override {
    return folder_;
  }

 private:
  QString folder_;
};

bool Save(QWidget& widget, const char* file) {
  widget.show();
  QApplication::processEvents();
  if (!widget.grab().save(QString::fromLocal8Bit(file))) {
    std::fprintf(stderr, "recipe_screenshot: %s could not be saved\n", file);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: recipe_screenshot RECIPE_FILE VYX_FILE FOLDER WINDOW_PNG REPORT_PNG\n",
               stderr);
    return 2;
  }
  vyx::VyxApplication application(argc, argv);
  vyx::FixNumberFormat();
  vyx::SetFloatingPointEnvironment();
  PictureDialogs dialogs(QString::fromLocal8Bit(argv[3]));
  vyx::SetFailureDialogs(&dialogs);

  // A settings file of its own, which names the recipe file for the recipe window to open.
  QTemporaryDir settingsFolder;
  const std::filesystem::path settings =
      settingsFolder.filePath("KT5_VYX_Editor.ini").toStdU16String();
  vyx::RecipeSettings recipe;
  recipe.RecipeFile = QString::fromLocal8Bit(argv[1]).toStdU16String();
  vyx::WriteRecipeSettings(settings, recipe);
  vyx::TForm22 window(settings, dialogs);
  window.show();
  window.findChild<QLineEdit*>("LabeledEdit1")->setText(QString::fromLocal8Bit(argv[2]));
  window.LoadClick();
  window.RecipeClick();
  vyx::TRecipeWindow& recipeWindow = *window.RecipeWindow();
  recipeWindow.resize(1040, 220);
  if (recipeWindow.Model().rowCount() == 0 || !Save(recipeWindow, argv[4])) {
    return 1;
  }
  recipeWindow.DryRunClick();
  while (recipeWindow.Running()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  vyx::TFolderRunReport* report = recipeWindow.Report();
  if (report == nullptr) {
    std::fputs("recipe_screenshot: the dry run showed no report\n", stderr);
    return 1;
  }
  report->resize(900, 420);
  return Save(*report, argv[5]) ? 0 : 1;
}
