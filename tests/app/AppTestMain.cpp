// The window's tests need the application object before any widget exists, set up as the
// program sets it up at start-up.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FloatingPoint.h"
#include "VyxApplication.h"

namespace {

// The offscreen platform's screens: the first large enough for the window's default size, the
// second of the logical size of a screen 1000 pixels high at 150 %. The file has a name of this
// process's own, as tests run side by side, in the temporary folder; on Windows in the working
// folder, as the platform's arguments are split at colons, which rules out a path with a drive.
std::string WriteScreenConfiguration() {
  const std::string name =
      "offscreen-screens-" + std::to_string(QCoreApplication::applicationPid()) + ".json";
#ifdef _WIN32
  const std::string file = name;
#else
  const std::string file = (std::filesystem::temp_directory_path() / name).string();
#endif
  std::ofstream(file) << R"({"screens": [)"
                      << R"({"name": "large", "x": 0, "y": 0, "width": 1920, "height": 1200},)"
                      << R"({"name": "small", "x": 1920, "y": 0, "width": 1066, "height": 666})"
                      << "]}";
  return file;
}

// The offscreen platform warns about window hints it ignores; that says nothing about the tests.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) {
    return;
  }
  qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietMessages);
  std::string screens;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
      qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) {
    screens = WriteScreenConfiguration();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str());
  }
  ::testing::InitGoogleTest(&argc, argv);
  int status = 0;
  {
    vyx::VyxApplication application(argc, argv);
    vyx::FixNumberFormat();
    vyx::SetFloatingPointEnvironment();
    status = RUN_ALL_TESTS();
  }
  if (!screens.empty()) {
    std::remove(screens.c_str());
  }
  return status;
}
