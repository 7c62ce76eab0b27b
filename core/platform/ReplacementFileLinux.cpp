// Saving a file on Linux: the new content goes into an unnamed file (O_TMPFILE) that gets the old
// file's rights, is linked into the folder through /proc/self/fd only when complete, then renamed
// over the old file; or, where that would lose something, is copied over the old file in place.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "ContentHash.h"
#include "Exception.h"
#include "FileErrors.h"
#include "FileRightsLinux.h"
#include "FileSystemLinux.h"
#include "InterruptedSave.h"
#include "InterruptsLinux.h"
#include "ReplacementFile.h"

namespace vyx {
namespace {

using linux_files::CloseQuietly;
using linux_files::FolderOf;
using linux_files::IdentityOf;
using linux_files::InterruptsHeld;
using linux_files::SyncFolder;
using linux_files::TemporaryName;

constexpr int kNameAttempts = 100;

// A write that would pass a file-size limit then fails with EFBIG, instead of ending the program.
// Asked before every save, as a program may have set the signal back meanwhile.
void IgnoreFileSizeLimitSignal() {
  ::signal(SIGXFSZ, SIG_IGN);
}

std::atomic<bool> namedTemporaries{false};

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

// The backup of a file that is rewritten in place: its old content, complete and on the disk
// under the name that says whose backup it is (BackupFileName) before the file is touched.
class Backup {
 public:
  ~Backup() { CloseQuietly(descriptor_); }

  // Copies the old file into a file that has no name yet (where the system has no such files, a
  // temporary name, which an interrupt removes) and flushes it. Throws EInterruptedSave when
  // the backup of an earlier interrupted save is there, which must stay; EWriteError or
  // EFCreateError when the copy fails.
  void Copy(int old, const std::filesystem::path& target, const struct stat& existing,
            const std::filesystem::path& shownPath) {
    shownPath_ = shownPath;
    path_ = FolderOf(target) / BackupFileName(target.filename());
    struct stat earlier;
    if (::lstat(path_.c_str(), &earlier) == 0) {
      throw EInterruptedSave(shownPath_, path_);
    }
    // Readable by nobody but this user, who could read the old content anyway: the old file's
    // group and access list need not be this user's to give.
    const mode_t mode = existing.st_mode & 0600;
    if (!namedTemporaries) {
      descriptor_ = ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    }
    if (descriptor_ < 0) {
      descriptor_ = CreateNamed(FolderOf(target), mode, copyName_, shownPath_);
    }
    if (!linux_files::CopyContent(old, descriptor_)) {
      copyName_.Remove();
      throw EWriteError();
    }
    [[maybe_unused]] const int owned = ::fchown(descriptor_, existing.st_uid, existing.st_gid);
  }

  // Gives the whole copy the backup's name, which is then flushed too; never over a file of that
  // name. From here on interrupts must be held.
  void Name() {
    const bool named =
        copyName_.Path().empty()
            ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(descriptor_)).c_str(), AT_FDCWD,
                       path_.c_str(), AT_SYMLINK_FOLLOW) == 0
            : linux_files::RenameWithoutReplacing(copyName_.Path(), path_);
    const int error = errno;
    if (named) {
      copyName_.Forget();
    } else {
      copyName_.Remove();
      if (error == EEXIST) {
        throw EInterruptedSave(shownPath_, path_);
      }
      ThrowCreateError(shownPath_, error);
    }
    named_ = true;
    SyncFolder(FolderOf(path_));
  }

  int Descriptor() const { return descriptor_; }

  // Once the file is whole again. The removal is flushed, so that no crash brings it back to
  // tell of an interruption that was none.
  void Remove() {
    if (named_) {
      ::unlink(path_.c_str());
      named_ = false;
      SyncFolder(FolderOf(path_));
    }
  }

 private:
  std::filesystem::path shownPath_;
  std::filesystem::path path_;
  TemporaryName copyName_;
  int descriptor_ = -1;
  bool named_ = false;
};

}  // namespace

void UseNamedTemporaryFiles(bool named) {
  namedTemporaries = named;
}

void RemoveUnfinishedSavesOnInterrupt() {
  linux_files::HandleInterrupts();
}

struct ReplacementFile::Handle {
  ~Handle() {
    CloseQuietly(existingDescriptor);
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
  int existingDescriptor = -1;  // opened for writing, which asks the rights; until the content
                                // file has the same
  // Where the new file cannot be given all of the old one's rights, or other names would keep
  // the old content, the old file is rewritten in place instead of replaced.
  bool rewriteInPlace = false;
  off_t written = 0;
  off_t writeBackFrom = 0;  // the bytes before it are on their way to the disk
  // Where the new file's times are whole seconds, its identity needs the content's hash.
  bool hashing = false;
  ContentHash writtenHash;

  void CreateContentFile();
  void StartWriteBack();
  FileIdentity WrittenIdentity(const struct stat& status) const;
  void CheckStillExpected(int old, bool content) const;
  FileIdentity RenameIntoPlace(Durability durability);
  FileIdentity RewriteInPlace();
};

void ReplacementFile::Handle::CreateContentFile() {
  const std::filesystem::path folder = FolderOf(target);
  // The old file's rights from the first byte on: its owner's only, until it has all of them.
  const mode_t mode = replacesExisting ? (existing.st_mode & 0700) : 0666;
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
    // While the file is still empty: some flags (no copy-on-write) take only then.
    rewriteInPlace =
        existing.st_nlink > 1 || !linux_files::CopyRights(existingDescriptor, descriptor, existing);
    CloseQuietly(existingDescriptor);
  }
  struct stat created;
  hashing = ::fstat(descriptor, &created) != 0 || HasWholeSecondTimes(IdentityOf(created));
}

FileIdentity ReplacementFile::Handle::WrittenIdentity(const struct stat& status) const {
  FileIdentity identity = IdentityOf(status);
  if (hashing) {
    identity.contentHash = writtenHash.Value();
  }
  return identity;
}

ReplacementFile::ReplacementFile(const std::filesystem::path& path,
                                 std::optional<FileIdentity> expected)
    : handle_(std::make_unique<Handle>()) {
  IgnoreFileSizeLimitSignal();
  Handle& file = *handle_;
  file.shownPath = path;
  file.target = linux_files::FollowLinks(path);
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
    file.existingDescriptor = ::open(file.target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.existingDescriptor < 0) {
      ThrowCreateError(path, errno);
    }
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
  if (handle_->hashing) {
    handle_->writtenHash.Add(bytes);
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_->descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      throw EWriteError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    handle_->written += written;
  }
  handle_->StartWriteBack();
}

// The disk starts on what is written while the rest is still being made, so that the fsync at
// the end has less left to wait for. Only a hint: a failure shows at the fsync. The window's
// save of a 100 MB file takes 56.5 ms so and 69.5 ms without (medians of 6 interleaved runs);
// the batch tool's whole 100 MB multiply 145 ms so and 159 ms without (150 and 164 ms on two
// cores; medians of 20). Less than a tenth of the job, but without it that job is over a tenth
// slower than it was when the saves were written from a thread of their own.
void ReplacementFile::Handle::StartWriteBack() {
  constexpr off_t kWriteBackStep = off_t{8} << 20;
  if (written - writeBackFrom >= kWriteBackStep) {
    ::sync_file_range(descriptor, writeBackFrom, written - writeBackFrom, SYNC_FILE_RANGE_WRITE);
    writeBackFrom = written;
  }
}

void ReplacementFile::Flush() {
  if (::fsync(handle_->descriptor) != 0) {
    throw EWriteError();
  }
}

FileIdentity ReplacementFile::Handle::RenameIntoPlace(Durability durability) {
  if (temporary.Path().empty()) {
    LinkUnnamed(descriptor, FolderOf(target), temporary, shownPath);
  }
  // The identity is asked after the rename, which changes the file's status change time; through
  // a descriptor of its own, so that it is this file's even if another replaces it at once.
  int named = ::open(temporary.Path().c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
  const int content = descriptor;
  descriptor = -1;
  if (::close(content) != 0 || named < 0) {
    CloseQuietly(named);
    throw EWriteError();
  }
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
    const int error = errno;
    CloseQuietly(named);
    ThrowCreateError(shownPath, error);
  }
  temporary.Forget();
  // Make the rename itself durable; the content already is, so a failure here loses nothing.
  if (durability == Durability::Now) {
    SyncFolder(FolderOf(target));
  }
  struct stat status;
  const bool known = ::fstat(named, &status) == 0;
  CloseQuietly(named);
  if (!known) {
    return CurrentIdentity(target).value_or(FileIdentity{});
  }
  return WrittenIdentity(status);
}

// The file opened for the rewrite must be the one expected, also after the seconds its backup
// may take: another program may have written it, or put another file in its place, meanwhile.
// With content, a content hash that the expected identity carries is compared too.
void ReplacementFile::Handle::CheckStillExpected(int old, bool content) const {
  if (!expected) {
    return;
  }
  struct stat opened;
  if (::fstat(old, &opened) != 0 || IdentityOf(opened) != *expected ||
      CurrentIdentity(target) != *expected ||
      (content && expected->contentHash &&
       linux_files::ContentHashOf(old) != expected->contentHash)) {
    throw EFileChanged(shownPath);
  }
}

// Every name of the file sees the new content. The old content lies in a backup from before the
// first byte changes until the last is flushed, and interrupts wait meanwhile: a failure puts the
// old content back, and only a kill, a crash or a power loss can cut the rewrite off, which
// leaves the backup for the next load to find (InterruptedSave.h).
FileIdentity ReplacementFile::Handle::RewriteInPlace() {
  int old = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (old < 0) {
    ThrowCreateError(shownPath, errno);
  }
  struct Closer {
    int& descriptor;
    ~Closer() { CloseQuietly(descriptor); }
  } closeOld{old};
  CheckStillExpected(old, false);  // Commit has just compared the content

  // An interrupt while the old content is copied ends the program with nothing changed. From
  // the backup's naming until it is gone again, interrupts wait.
  Backup backup;
  backup.Copy(old, target, existing, shownPath);
  const InterruptsHeld held;
  backup.Name();
  try {
    CheckStillExpected(old, true);
  } catch (const EFileChanged&) {
    backup.Remove();
    throw;
  }
  if (!linux_files::CopyContent(descriptor, old)) {
    // The backup goes only where its content is back in the file: else it is the only copy.
    if (linux_files::CopyContent(backup.Descriptor(), old)) {
      backup.Remove();
    }
    throw EWriteError();
  }
  backup.Remove();
  struct stat status;
  if (::fstat(old, &status) != 0) {
    throw EWriteError();
  }
  return WrittenIdentity(status);
}

FileIdentity ReplacementFile::Commit(Durability durability) {
  Handle& file = *handle_;
  // After a sync of the file system the content is on the disk, yet an fsync of each of many
  // files still cost a journal commit: 0.28 s of the 3,000-file folder run's 1.3 s.
  if (durability == Durability::Now && ::fsync(file.descriptor) != 0) {
    throw EWriteError();
  }
  CheckUnchanged(file.shownPath, file.expected);
  if (file.replacesExisting && file.rewriteInPlace) {
    FileIdentity written = file.RewriteInPlace();
    CloseQuietly(file.descriptor);
    file.temporary.Remove();
    return written;
  }
  return file.RenameIntoPlace(durability);
}

}  // namespace vyx
