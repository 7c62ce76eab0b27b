#include "AppDir.h"
#include "FailureHandler.h"
#include "FirstShow.h"
#include "FloatingPoint.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "StartupShow.h"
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
  const std::filesystem::path settingsFile = vyx::SettingsFilePath();
  vyx::MakeSettingsFolder(settingsFile);
  vyx::TForm22 window(settingsFile, dialogs);
  vyx::ShowFirstTime(window, vyx::StartupShowOfProcess());
  return application.exec();
}
