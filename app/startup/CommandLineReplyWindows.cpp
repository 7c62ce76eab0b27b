#include <windows.h>

#include <string>

#include "CommandLineReply.h"

namespace vyx {
namespace {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// As Qt's command-line parser decides it: a console, or output handed over by whoever started
// the program (a pipe, a file), takes the text; otherwise nobody would see it.
bool HasOutputToWriteTo() {
  if (::GetConsoleWindow() != nullptr) {
    return true;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  ::GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESTDHANDLES) != 0;
}

}  // namespace

void ReplyToCommandLine(std::string_view text, bool failure, std::string_view title) {
  if (!HasOutputToWriteTo()) {
    ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
                  MB_OK | MB_TOPMOST | MB_SETFOREGROUND | (failure ? MB_ICONERROR : MB_ICONINFORMATION));
    return;
  }
  const HANDLE output = ::GetStdHandle(failure ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  if (::GetConsoleMode(output, &mode)) {
    const std::wstring wide = Wide(text);
    ::WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    // A pipe or a file gets UTF-8 with LF line breaks, the bytes the batch tool writes there.
    ::WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

}  // namespace vyx
