#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Exception.h"

namespace vyx {

// A file with several names is saved by rewriting it in place (see ReplacementFile), which no
// system can make atomic: a program killed, a crash or a power loss in the middle leaves it part
// new, part old. So that nothing is lost, its old content is first copied to a backup beside it,
// named for it (BackupFileName), and that backup is complete and on the disk, file and folder,
// before the first byte of the file changes; it is removed once the file is whole again. A backup
// found beside a file therefore always holds the file's whole content from before a save that was
// cut off, and the file itself may be a mix. Both programs look for it whenever they load a file.
//
// The window asks "A save of <file> was interrupted. Restore the content it had before that
// save?": Yes is RestoreInterruptedSave, No is KeepInterruptedSave. The batch tool refuses such a
// file until it is given --restore-interrupted.

// A load (or a rewrite in place) of a file whose save was interrupted: "A save of <full path> was
// interrupted." Backup() is where the content from before that save is kept.
class EInterruptedSave : public EStreamError {
 public:
  EInterruptedSave(const std::filesystem::path& file, std::filesystem::path backup);
  const std::filesystem::path& Backup() const { return backup_; }

 private:
  std::filesystem::path backup_;
};

// The backup's name for a file of the given name (no folder): "." + name + ".vyx-backup". A
// name longer than 200 characters (bytes on Linux, UTF-16 units on Windows) is cut there and
// followed by "~" and 16 hexadecimal digits of a hash of the whole name, so that the backup of a
// file whose name is as long as the system allows still has a name the system allows.
std::filesystem::path BackupFileName(const std::filesystem::path& fileName);

// Where KeepInterruptedSave puts the backup: name + ".before-interrupted-save", and from the
// second on + "-2", "-3", ...; a long name is cut as in BackupFileName. Not hidden, so that the
// user sees it and can remove it; no program looks for it.
std::filesystem::path KeptBackupFileName(const std::filesystem::path& fileName, int number);

// The backup beside the file (links followed) that an interrupted save left, if there is one:
// one lookup of one name, however many files the folder holds. Never throws.
std::optional<std::filesystem::path> FindInterruptedSave(const std::filesystem::path& file);

// Throws EInterruptedSave when FindInterruptedSave finds a backup.
void RefuseInterruptedSave(const std::filesystem::path& file);

// Puts the backup's content back into the file, in place, so that every name of it sees it
// (a file that is gone is made anew), flushes it, and only then removes the backup. SIGINT,
// SIGTERM and SIGHUP wait meanwhile. Throws EFOpenError, EFCreateError or EWriteError; the
// backup then stays, and restoring again puts it back again. Without a backup it does nothing.
void RestoreInterruptedSave(const std::filesystem::path& file);

// Leaves the file as it is, and the backup's content too: the backup only takes a name that no
// program looks for (KeptBackupFileName, the first number not taken), so that neither program
// asks again. Returns where it is now, empty when there was no backup. Throws EFCreateError.
std::filesystem::path KeepInterruptedSave(const std::filesystem::path& file);

}  // namespace vyx
