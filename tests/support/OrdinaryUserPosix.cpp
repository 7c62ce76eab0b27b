/*
 * Runs a call without root's rights and returns its string. An ordinary user's process makes the
 * call directly; under root a forked child gives up its rights first and sends the string back
 * through a pipe.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "OrdinaryUser.h"

namespace vyx::testing {

std::string AsOrdinaryUser(const std::filesystem::path& folder,
                           const std::function<std::string()>& call) {
  if (::geteuid() != 0) {
    return call();
  }
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  int channel[2];
  if (::pipe(channel) != 0) {
    return "(no pipe)";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    constexpr uid_t kNobody = 65534;
    // Group first: after setuid the process may no longer change it.
    const std::string result = (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
                                   ? call()
                                   : std::string("(cannot become an ordinary user)");
    [[maybe_unused]] const ssize_t written = ::write(channel[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[4096];
  ssize_t got;
  // Read before waiting for the child, which could otherwise block on a full pipe.
  while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return result;
}

}  // namespace vyx::testing
