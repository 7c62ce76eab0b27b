// The window's tests need the application object before any widget exists, set up as the
// program sets it up at start-up.
#include <gtest/gtest.h>

#include "FloatingPoint.h"
#include "VyxApplication.h"

namespace {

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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  ::testing::InitGoogleTest(&argc, argv);
  vyx::VyxApplication application(argc, argv);
  vyx::FixNumberFormat();
  vyx::SetFloatingPointEnvironment();
  return RUN_ALL_TESTS();
}
