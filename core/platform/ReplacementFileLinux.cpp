// Saving a file on Linux: the new content goes into an unnamed file (O_TMPFILE) that is linked
// into the folder through /proc/self/fd only when complete, then renamed over the old file.

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemLinux.h"
#include "ReplacementFile.h"

namespace vyx {
namespace {

using linux_files::CloseQuietly;
using linux_files::IdentityOf;

constexpr int kMaxLinkHops = 40;
constexpr std::size_t kCopyChunk = 1 << 20;
constexpr int kNameAttempts = 100;

// The file that a save must replace: a symbolic link (or a chain of them) is followed, so that
// the link itself stays and keeps pointing to the new content.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return current;
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) {
      return current;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current;  // a loop of links: opening it will report the loop
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
}

// A write that would pass a file-size limit then fails with EFBIG, instead of ending the program.
// Asked before every save, as a program may have set the signal back meanwhile.
void IgnoreFileSizeLimitSignal() {
  ::signal(SIGXFSZ, SIG_IGN);
}

std::atomic<bool> namedTemporaries{false};

// The names of temporary files that exist right now, for the interrupt handler: fixed slots of
// plain characters, because a signal handler may only read memory and call unlink.
constexpr int kTemporarySlots = 8;
struct TemporarySlot {
  std::atomic<bool> claimed{false};  // taken by a save
  std::atomic<bool> ready{false};    // path holds a whole name that the handler may remove
  char path[PATH_MAX];
};
TemporarySlot temporarySlots[kTemporarySlots];

class TemporaryName {
 public:
  TemporaryName() = default;
  ~TemporaryName() { Forget(); }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

  void Remember(const std::filesystem::path& path) {
    Forget();
    path_ = path;
    const std::string& text = path_.native();
    if (text.size() >= PATH_MAX) {
      return;
    }
    for (TemporarySlot& slot : temporarySlots) {
      bool free = false;
      if (slot.claimed.compare_exchange_strong(free, true)) {
        std::memcpy(slot.path, text.c_str(), text.size() + 1);
        slot.ready.store(true);
        slot_ = &slot;
        return;
      }
    }
  }
  // Removes the file and its name.
  void Remove() {
    if (!path_.empty()) {
      ::unlink(path_.c_str());
    }
    Forget();
  }
  // Stops looking after the name; a file of that name stays.
  void Forget() {
    if (slot_ != nullptr) {
      slot_->ready.store(false);
      slot_->claimed.store(false);
      slot_ = nullptr;
    }
    path_.clear();
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  TemporarySlot* slot_ = nullptr;
};

void RemoveTemporariesAndEnd(int signal) {
  for (TemporarySlot& slot : temporarySlots) {
    if (slot.ready.load()) {
      ::unlink(slot.path);
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Holds SIGINT, SIGTERM and SIGHUP back while a file is rewritten in place, so that the old
// content is back or the new one complete before such a signal can end the program.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

bool WriteAllAt(int descriptor, const char* bytes, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(descriptor, bytes, size, offset);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

// Copies all bytes of one open file over the start of another and cuts that one to the same
// length, then flushes it. False on any failure.
bool CopyContent(int from, int to) {
  std::vector<char> buffer(kCopyChunk);
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return false;
    }
    if (got == 0) {
      break;
    }
    if (!WriteAllAt(to, buffer.data(), static_cast<std::size_t>(got), offset)) {
      return false;
    }
    offset += got;
  }
  return ::ftruncate(to, offset) == 0 && ::fsync(to) == 0;
}

// Creates a new file with a short unused name in the folder.
int CreateNamed(const std::filesystem::path& folder, mode_t mode, TemporaryName& name,
                const std::filesystem::path& shownPath) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::filesystem::path candidate = folder / TemporaryFileName();
    // Named before it exists, so that an interrupt right after creating removes it.
    name.Remember(candidate);
    const int descriptor =
        ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (descriptor >= 0) {
      return descriptor;
    }
    const int error = errno;
    name.Forget();
    if (error != EEXIST) {
      ThrowCreateError(shownPath, error);
    }
  }
  ThrowCreateError(shownPath, EEXIST);
}

// Gives an unnamed file a short unused name in the folder.
void LinkUnnamed(int descriptor, const std::filesystem::path& folder, TemporaryName& name,
                 const std::filesystem::path& shownPath) {
  const std::string procPath = "/proc/self/fd/" + std::to_string(descriptor);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::filesystem::path candidate = folder / TemporaryFileName();
    name.Remember(candidate);
    if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return;
    }
    const int error = errno;
    name.Forget();
    if (error != EEXIST) {
      ThrowCreateError(shownPath, error);
    }
  }
  ThrowCreateError(shownPath, EEXIST);
}

}  // namespace

void UseNamedTemporaryFiles(bool named) {
  namedTemporaries = named;
}

void RemoveUnfinishedSavesOnInterrupt() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction current {};
    // A signal that the starting program told us to ignore stays ignored.
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

struct ReplacementFile::Handle {
  ~Handle() {
    CloseQuietly(descriptor);
    temporary.Remove();
  }
  std::filesystem::path shownPath;  // what the user asked for, for messages
  std::filesystem::path target;     // the file that gets replaced
  std::optional<FileIdentity> expected;
  // The new content; unnamed until just before the rename, unless the system has no such files.
  int descriptor = -1;
  TemporaryName temporary;
  bool replacesExisting = false;
  struct stat existing {};

  void CreateContentFile();
  FileIdentity RenameIntoPlace();
  FileIdentity RewriteInPlace();
};

void ReplacementFile::Handle::CreateContentFile() {
  const std::filesystem::path folder = FolderOf(target);
  // The old file's rights from the first byte on; the umask can only narrow them further.
  const mode_t mode = replacesExisting ? (existing.st_mode & 0777) : 0666;
  if (!namedTemporaries) {
    descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // File systems without unnamed files answer one of these; any other answer is the folder's.
    if (descriptor < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      ThrowCreateError(shownPath, errno);
    }
  }
  if (descriptor < 0) {
    descriptor = CreateNamed(folder, mode, temporary, shownPath);
  }
  if (replacesExisting) {
    // Ownership can only be kept where the system allows it; the rights always can. Both while
    // the file is still empty.
    [[maybe_unused]] const int owned = ::fchown(descriptor, existing.st_uid, existing.st_gid);
    ::fchmod(descriptor, existing.st_mode & 07777);
  }
}

ReplacementFile::ReplacementFile(const std::filesystem::path& path,
                                 std::optional<FileIdentity> expected)
    : handle_(std::make_unique<Handle>()) {
  IgnoreFileSizeLimitSignal();
  Handle& file = *handle_;
  file.shownPath = path;
  file.target = FollowLinks(path);
  file.expected = expected;

  if (::stat(file.target.c_str(), &file.existing) == 0) {
    if (S_ISDIR(file.existing.st_mode)) {
      ThrowCreateError(path, EISDIR);
    }
    // Devices and pipes are not files whose content can be put in place.
    if (!S_ISREG(file.existing.st_mode)) {
      ThrowCreateError(path, EINVAL);
    }
    // Writing beside the file and renaming would pass over its own rights: ask them first.
    const int probe = ::open(file.target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) {
      ThrowCreateError(path, errno);
    }
    ::close(probe);
    // A file marked read-only stays unwritten also for a user whom the system would let write.
    if ((file.existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      ThrowCreateError(path, EACCES);
    }
    file.replacesExisting = true;
  } else if (errno != ENOENT) {
    ThrowCreateError(path, errno);
  }
  // Before a large content is written for nothing.
  CheckUnchanged(file.shownPath, file.expected);
  file.CreateContentFile();
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_->descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      throw EWriteError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

FileIdentity ReplacementFile::Handle::RenameIntoPlace() {
  if (temporary.Path().empty()) {
    LinkUnnamed(descriptor, FolderOf(target), temporary, shownPath);
  }
  struct stat status;
  const bool known = ::fstat(descriptor, &status) == 0;
  const int content = descriptor;
  descriptor = -1;
  if (::close(content) != 0 || !known) {
    throw EWriteError();
  }
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
    ThrowCreateError(shownPath, errno);
  }
  temporary.Forget();
  // Make the rename itself durable; the content already is, so a failure here loses nothing.
  SyncFolder(FolderOf(target));
  return IdentityOf(status);
}

FileIdentity ReplacementFile::Handle::RewriteInPlace() {
  const HeldSignals held;
  const int old = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (old < 0) {
    ThrowCreateError(shownPath, errno);
  }
  int oldDescriptor = old;
  struct Closer {
    int& descriptor;
    ~Closer() { CloseQuietly(descriptor); }
  } closeOld{oldDescriptor};

  TemporaryName backupName;
  int backup = CreateNamed(FolderOf(target), existing.st_mode & 0777, backupName, shownPath);
  const bool backedUp = CopyContent(old, backup);
  if (!backedUp) {
    CloseQuietly(backup);
    backupName.Remove();
    throw EWriteError();
  }
  if (!CopyContent(descriptor, old)) {
    if (CopyContent(backup, old)) {
      CloseQuietly(backup);
      backupName.Remove();
    } else {
      // The old bytes are only in the backup now: it must stay.
      CloseQuietly(backup);
      backupName.Forget();
    }
    throw EWriteError();
  }
  CloseQuietly(backup);
  backupName.Remove();
  SyncFolder(FolderOf(target));
  struct stat status;
  if (::fstat(old, &status) != 0) {
    throw EWriteError();
  }
  return IdentityOf(status);
}

FileIdentity ReplacementFile::Commit() {
  Handle& file = *handle_;
  if (::fsync(file.descriptor) != 0) {
    throw EWriteError();
  }
  CheckUnchanged(file.shownPath, file.expected);
  // Other names of the file would keep the old content after a rename.
  if (file.replacesExisting && file.existing.st_nlink > 1) {
    FileIdentity written = file.RewriteInPlace();
    CloseQuietly(file.descriptor);
    file.temporary.Remove();
    return written;
  }
  return file.RenameIntoPlace();
}

}  // namespace vyx
