#include <windows.h>

#include <stdexcept>

#include "PathText.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

// The folder the test program was started in. A program path without a drive (as a build
// system on another machine writes it) belongs to that folder's drive, even after a test moved
// the current folder elsewhere.
const std::filesystem::path kStartFolder = std::filesystem::current_path();

// One argument as CommandLineToArgvW and the C run-time read it back: quotes around it when it
// is empty or holds a blank, every quote escaped, and backslashes doubled where a quote follows.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

HANDLE InheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE file = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + PathText(path));
  }
  return file;
}

// The ended program's handles may be closed a moment after it is reported ended (so under Wine).
void RemoveOnceReleased(const std::filesystem::path& file) {
  for (int attempt = 0;; ++attempt) {
    if (::DeleteFileW(file.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND) {
      return;
    }
    if (attempt == 500) {
      throw std::runtime_error("cannot remove " + PathText(file));
    }
    ::Sleep(10);
  }
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& outputFolder) {
  const std::filesystem::path outFile = outputFolder / "program.out";
  const std::filesystem::path errorFile = outputFolder / "program.err";
  std::filesystem::path executable = kStartFolder / program;
  if (executable.native().size() >= MAX_PATH && !executable.native().starts_with(L"\\\\?\\")) {
    executable = L"\\\\?\\" + executable.native();  // a program installed in a deep folder
  }
  std::wstring commandLine = Quoted(executable.native());
  for (const std::string& argument : arguments) {
    commandLine += L' ';
    commandLine += Quoted(PathFromText(argument).native());
  }

  const HANDLE input = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = InheritableFile(outFile, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE errors = InheritableFile(errorFile, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  const BOOL started =
      ::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  ::CloseHandle(input);
  ::CloseHandle(out);
  ::CloseHandle(errors);
  if (!started) {
    throw std::runtime_error("cannot start " + PathText(executable));
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  ProgramRun run;
  if (::GetExitCodeProcess(process.hProcess, &exitCode)) {
    run.exitStatus = static_cast<int>(exitCode);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  run.out = ReadBytes(outFile);
  run.errors = ReadBytes(errorFile);
  RemoveOnceReleased(outFile);
  RemoveOnceReleased(errorFile);
  return run;
}

}  // namespace vyx::testing
