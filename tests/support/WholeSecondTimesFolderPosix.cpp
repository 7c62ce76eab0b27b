#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "WholeSecondTimesFolder.h"

extern char** environ;

namespace vyx::testing {
namespace {

// The command's exit status, -1 when it could not be started or did not end normally. Its
// output goes nowhere: mkfs warns that such inodes end in 2038.
int RunQuietly(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int stream : {0, 1, 2}) {
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
  }
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return -1;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

WholeSecondTimesFolder::WholeSecondTimesFolder() {
  if (::geteuid() != 0) {
    reason_ = "a file system with whole-second times is loop-mounted, which needs root";
    return;
  }
  const std::filesystem::path image = scratch_ / "image.ext4";
  mountPoint_ = scratch_ / "mounted";
  std::filesystem::create_directory(mountPoint_);
  WriteBytes(image, "");
  std::filesystem::resize_file(image, std::uintmax_t{32} << 20);
  if (RunQuietly({"mkfs.ext4", "-q", "-F", "-I", "128", image.string()}) != 0) {
    reason_ = "mkfs.ext4 (Debian's e2fsprogs) could not make an ext4 image with 128-byte inodes";
    return;
  }
  if (RunQuietly({"mount", "-o", "loop", image.string(), mountPoint_.string()}) != 0) {
    reason_ =
        "mount -o loop failed: this machine lends no loop device (/dev/loop-control; in a "
        "chroot, /dev must be bound into it)";
    return;
  }
  mounted_ = true;
}

WholeSecondTimesFolder::~WholeSecondTimesFolder() {
  if (mounted_) {
    RunQuietly({"umount", mountPoint_.string()});
  }
}

}  // namespace vyx::testing
