#include <windows.h>

#include <string>

#include "CommandLineReply.h"

namespace vyx {
namespace {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// A console, or output handed over by whoever started the program (a pipe, a file), takes the
// text; a window program started from Explorer or a shortcut has neither, and nobody would see
// it.
bool HasOutputToWriteTo(HANDLE output) {
  if (::GetConsoleWindow() != nullptr) {
    return true;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  ::GetStartupInfoW(&startup);
  if ((startup.dwFlags & STARTF_USESTDHANDLES) != 0) {
    return true;
  }
  if (output == nullptr || output == INVALID_HANDLE_VALUE) {
    return false;
  }
  const DWORD type = ::GetFileType(output);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

}  // namespace

void ReplyToCommandLine(std::string_view text, bool failure, std::string_view title) {
  const HANDLE output = ::GetStdHandle(failure ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (!HasOutputToWriteTo(output)) {
    ::MessageBoxW(
        nullptr, Wide(text).c_str(), Wide(title).c_str(),
        MB_OK | MB_TOPMOST | MB_SETFOREGROUND | (failure ? MB_ICONERROR : MB_ICONINFORMATION));
    return;
  }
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
