#include <filesystem>

#include "AppDir.h"
#include "EditorCommandLine.h"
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
  // Before the application object, which needs a display: --help and --version work without one.
  if (const std::optional<int> answered = vyx::AnswerHelpOrVersion(argc, argv)) {
    return *answered;
  }
  vyx::VyxApplication application(argc, argv);
  vyx::FixNumberFormat();
  vyx::SetFloatingPointEnvironment();
  const vyx::EditorCommand command =
      vyx::ParseEditorCommandLine(vyx::VyxApplication::arguments().mid(1));
  if (command.kind == vyx::EditorCommand::Kind::Failure) {
    return vyx::ReportCommandLineFailure(command.failure);
  }

  vyx::ModalDialogs dialogs;
  vyx::SetFailureDialogs(&dialogs);
  const std::filesystem::path settingsFile = vyx::SettingsFilePath();
  vyx::MakeSettingsFolder(settingsFile);
  vyx::TForm22 window(settingsFile, dialogs);
  if (!command.file.isEmpty()) {
    window.LoadFileAtStart(command.file);
  }
  vyx::ShowFirstTime(window, vyx::StartupShowOfProcess());
  return application.exec();
}
