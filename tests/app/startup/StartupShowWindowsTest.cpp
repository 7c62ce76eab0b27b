/*
 * Starts a small probe program with chosen startup flags and compares the show state it reports
 * with the expected one. The probe is a separate process because the show state is fixed when a
 * process is created. Its exit code carries the StartupShow value back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "StartupShow.h"

namespace vyx {
namespace {

// The probe lies beside this test program.
std::wstring ProbePath() {
  std::wstring path(32768, L'\0');
  // The call returns the length without the terminating NUL, so resize cuts the buffer to the path
  // itself.
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"startup_show_probe.exe";
}

// Starts the probe as a shortcut or "start /max" would and returns the state it reports.
StartupShow ShowOfProbeStartedWith(DWORD flags, WORD showWindow) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = flags;
  startup.wShowWindow = showWindow;
  PROCESS_INFORMATION process{};
  // Quoted because the path may contain spaces, and held in a string because CreateProcessW may
  // write to its command line.
  std::wstring commandLine = L"\"" + ProbePath() + L"\"";
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "the probe did not start, error " << GetLastError();
    return StartupShow::Normal;
  }
  // Until the probe ends, its exit code would read as STILL_ACTIVE.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<StartupShow>(exitCode);
}

TEST(StartupShow, FollowsTheShowStateTheProcessWasStartedWith) {
  struct Case {
    const char* name;
    DWORD flags;
    WORD showWindow;
    StartupShow expected;
  };
  // The first row sets a maximised value without STARTF_USESHOWWINDOW, so the value must be
  // ignored.
  const Case cases[] = {
      {"no show state given", 0, SW_SHOWMAXIMIZED, StartupShow::Normal},
      {"normal", STARTF_USESHOWWINDOW, SW_SHOWNORMAL, StartupShow::Normal},
      {"default", STARTF_USESHOWWINDOW, SW_SHOWDEFAULT, StartupShow::Normal},
      {"maximised (shortcut, start /max)", STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED,
       StartupShow::Maximized},
      {"minimised (shortcut, start /min)", STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE,
       StartupShow::Minimized},
      {"minimised and active", STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED, StartupShow::Minimized},
      {"minimise", STARTF_USESHOWWINDOW, SW_MINIMIZE, StartupShow::Minimized},
      {"hidden: shown normally, never lost", STARTF_USESHOWWINDOW, SW_HIDE, StartupShow::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShowOfProbeStartedWith(c.flags, c.showWindow), c.expected);
  }
}

}  // namespace
}  // namespace vyx
