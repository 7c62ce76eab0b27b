#include "FailureHandler.h"

#include <QApplication>

#include "FailureText.h"
#include "FloatingPoint.h"
#include "UserDialogs.h"

namespace vyx {
namespace {

UserDialogs* failureDialogs = nullptr;

}  // namespace

void SetFailureDialogs(UserDialogs* dialogs) {
  failureDialogs = dialogs;
}

void ReportFailure(std::exception_ptr failure) noexcept {
  try {
    // A floating-point failure may have left flags or a changed control word behind.
    SetFloatingPointEnvironment();
    const QString text = QString::fromStdString(FailureText(failure));
    if (failureDialogs != nullptr) {
      failureDialogs->ShowFailure(QApplication::activeWindow(), text);
    }
  } catch (...) {
    // Nothing is left to tell the user with; the window goes on as it stands.
  }
}

}  // namespace vyx
