#include "VyxApplication.h"

#include <QDir>
#include <QIcon>
#include <QLocale>
#include <clocale>

#include "ApplicationTitle.h"
#include "FailureHandler.h"
#include "FontEngine.h"
#include "ScreenFont.h"

namespace vyx {
namespace {

// The font engine is chosen with the platform, which the base class sets up first of all.
int& WithFontEngineChosen(int& argc) {
  ChooseFontEngine();
  return argc;
}

}  // namespace

VyxApplication::VyxApplication(int& argc, char** argv)
    : QApplication(WithFontEngineChosen(argc), argv) {
  // Not the display name: Qt would append that to every window caption.
  setApplicationName(ApplicationTitle(applicationFilePath()));
  // The forms' font; the editor's own picks its stand-in itself.
  StandInForMissingFamily(QStringLiteral("Tahoma"), QFont::SansSerif);
  setWindowIcon(ProgramIcon());
  // The desktop entry that the packages install, so that a desktop shows the window as its.
  setDesktopFileName(QStringLiteral("org.kt5vyx.Editor"));
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const QString& file : QDir(QStringLiteral(":/icons")).entryList()) {
    icon.addFile(QStringLiteral(":/icons/%1/kt5-vyx-editor.png").arg(file));
  }
  return icon;
}

bool VyxApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportFailure(std::current_exception());
    return false;
  }
}

void FixNumberFormat() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

}  // namespace vyx
