// Saves a picture of the window with a file loaded, located and one result selected, with a
// third name also one of the preview of a multiply by 0.5, and with a fourth one of the About box:
//   window_screenshot VYX_FILE PNG_FILE [PREVIEW_PNG_FILE [ABOUT_PNG_FILE]]
// Runs headless (QT_QPA_PLATFORM=offscreen); the README's pictures are made with it.
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>

#include "FailureHandler.h"
#include "FloatingPoint.h"
#include "TAboutBox.h"
#include "TApplyPreview.h"
#include "TForm22.h"
#include "UserDialogs.h"
#include "VyxApplication.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fputs("usage: window_screenshot VYX_FILE PNG_FILE [PREVIEW_PNG_FILE [ABOUT_PNG_FILE]]\n",
               stderr);
    return 2;
  }
  vyx::VyxApplication application(argc, argv);
  vyx::FixNumberFormat();
  vyx::SetFloatingPointEnvironment();
  vyx::ModalDialogs dialogs;
  vyx::SetFailureDialogs(&dialogs);

  // A settings file of its own, so that the picture shows the window's initial texts.
  QTemporaryDir settingsFolder;
  vyx::TForm22 window(settingsFolder.filePath("KT5_VYX_Editor.ini").toStdU16String(), dialogs);
  window.show();
  window.findChild<QLineEdit*>("LabeledEdit1")->setText(QString::fromLocal8Bit(argv[1]));
  window.LoadClick();
  window.LocateClick();
  auto* list = window.findChild<QListView*>("ListBox1");
  list->setCurrentIndex(list->model()->index(0, 0));
  QApplication::processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
    std::fputs("window_screenshot: the picture could not be saved\n", stderr);
    return 1;
  }
  if (argc >= 4) {
    window.findChild<QLineEdit*>("LabeledEdit5")
        ->setText(QStringLiteral("PorteeMaximale                    = (("));
    window.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
    window.LocateClick();
    window.PreviewClick();
    vyx::TApplyPreview* preview = window.ApplyPreview();
    if (preview == nullptr) {
      std::fputs("window_screenshot: the preview did not open\n", stderr);
      return 1;
    }
    preview->resize(1040, 250);
    QApplication::processEvents();
    if (!preview->grab().save(QString::fromLocal8Bit(argv[3]))) {
      std::fputs("window_screenshot: the preview's picture could not be saved\n", stderr);
      return 1;
    }
  }
  if (argc == 5) {
    vyx::TAboutBox::ShowFor(window);
    auto* about = window.findChild<vyx::TAboutBox*>();
    QApplication::processEvents();
    if (about == nullptr || !about->grab().save(QString::fromLocal8Bit(argv[4]))) {
      std::fputs("window_screenshot: the About box's picture could not be saved\n", stderr);
      return 1;
    }
  }
  return 0;
}
