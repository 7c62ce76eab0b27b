#pragma once

#include <exception>
#include <utility>

namespace vyx {

class UserDialogs;

// Where the failure boxes go; the program sets this once at start-up, tests set their own.
void SetFailureDialogs(UserDialogs* dialogs);

// The one place every failure of a handler ends: it is shown in the failure box, and the program
// goes on with the window as the handler left it. Never throws.
void ReportFailure(std::exception_ptr failure) noexcept;

// Runs a handler's work so that no failure crosses Qt's event loop.
template <typename Work>
void RunHandler(Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (...) {
    ReportFailure(std::current_exception());
  }
}

}  // namespace vyx
