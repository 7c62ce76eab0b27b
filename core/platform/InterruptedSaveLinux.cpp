// Finding, restoring and keeping the backup of an interrupted save on Linux.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemLinux.h"
#include "InterruptedSave.h"
#include "InterruptsLinux.h"

namespace vyx {
namespace {

using linux_files::CloseQuietly;

constexpr int kKeptNames = 1000;

}  // namespace

std::optional<std::filesystem::path> FindInterruptedSave(const std::filesystem::path& file) {
  const std::filesystem::path target = linux_files::FollowLinks(file);
  std::filesystem::path backup = linux_files::FolderOf(target) / BackupFileName(target.filename());
  struct stat status;
  if (::lstat(backup.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return backup;
}

void RestoreInterruptedSave(const std::filesystem::path& file) {
  const std::optional<std::filesystem::path> backup = FindInterruptedSave(file);
  if (!backup) {
    return;
  }
  int from = ::open(backup->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (from < 0) {
    ThrowOpenError(*backup, errno);
  }
  struct stat status;
  if (::fstat(from, &status) != 0) {
    const int error = errno;
    CloseQuietly(from);
    ThrowOpenError(*backup, error);
  }
  const std::filesystem::path target = linux_files::FollowLinks(file);
  // Until the copy is complete the file is a mix again.
  const linux_files::InterruptsHeld held;
  int to = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, status.st_mode & 0777);
  if (to < 0) {
    const int error = errno;
    CloseQuietly(from);
    ThrowCreateError(file, error);
  }
  const bool restored = linux_files::CopyContent(from, to);
  CloseQuietly(from);
  const bool closed = ::close(to) == 0;
  if (!restored || !closed) {
    throw EWriteError();
  }
  ::unlink(backup->c_str());
  linux_files::SyncFolder(linux_files::FolderOf(target));
}

std::filesystem::path KeepInterruptedSave(const std::filesystem::path& file) {
  const std::optional<std::filesystem::path> backup = FindInterruptedSave(file);
  if (!backup) {
    return {};
  }
  const std::filesystem::path target = linux_files::FollowLinks(file);
  const std::filesystem::path folder = linux_files::FolderOf(target);
  for (int number = 1; number <= kKeptNames; ++number) {
    std::filesystem::path kept = folder / KeptBackupFileName(target.filename(), number);
    if (linux_files::RenameWithoutReplacing(*backup, kept)) {
      linux_files::SyncFolder(folder);
      return kept;
    }
    if (errno != EEXIST) {
      ThrowCreateError(kept, errno);
    }
  }
  ThrowCreateError(folder / KeptBackupFileName(target.filename(), kKeptNames), EEXIST);
}

}  // namespace vyx
