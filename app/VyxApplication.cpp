#include "VyxApplication.h"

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
