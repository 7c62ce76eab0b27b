#include <QScreen>

#include "AppDir.h"
#include "FailureHandler.h"
#include "FloatingPoint.h"
#include "SettingsFile.h"
#include "TForm22.h"
#include "UserDialogs.h"
#include "VyxApplication.h"

int main(int argc, char** argv) {
  vyx::InitApplicationDirectory();
  vyx::VyxApplication application(argc, argv);
  vyx::FixNumberFormat();
  vyx::SetFloatingPointEnvironment();

  vyx::ModalDialogs dialogs;
  vyx::SetFailureDialogs(&dialogs);
  vyx::TForm22 window(vyx::SettingsFilePath(), dialogs);
  if (const QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
  }
  window.show();
  return application.exec();
}
