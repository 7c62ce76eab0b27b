#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FileIdentity.h"

namespace vyx {

// Writes a file's new content and puts it in the file's place only when every byte is on the
// disk, so that a failure part-way (a full disk, a device error, a file-size limit) leaves the
// old file whole. What every system's half guarantees:
//
// - Changes by others: with an expected identity, the file is checked against it when the
//   object is made and again just before the new content takes the file's place (Commit), and
//   for a rewrite in place once more after the backup's copy, right before the first byte
//   changes. If it differs, EFileChanged is thrown and neither the file nor the new content is
//   written into place: the old file stays exactly as the other program left it.
// - Rights: the new content is never readable by more people than the old file was, at no
//   moment, and afterwards has exactly the old file's rights: it is created readable by its
//   owner only and, before its first byte, given the old file's owner, group, permission bits
//   and (Linux) access list, extended attributes and file flags (a new file: 0666 less the
//   umask). Where any of that cannot be given (another owner this user may not give a file to;
//   a sticky folder), the old file is rewritten in place instead, as below, which keeps it all.
// - Nothing left behind: the new content is written into an unnamed file (Linux: O_TMPFILE in
//   the target's folder) that gets a name only just before it is renamed over the target, so a
//   program killed while writing leaves no file. Where that is not available, a named temporary
//   file is used; it is removed on every failure, and RemoveUnfinishedSavesOnInterrupt makes
//   SIGINT and SIGTERM remove it too.
// - Names: every temporary file beside the target has a short name of fixed length
//   (TemporaryFileName), so a target whose name is as long as the system allows can be saved.
// - Hard links: a file with more than one name (link count above 1) is rewritten in place, so
//   that every name sees the new content. Before it is touched, its old bytes are copied to a
//   backup beside it, named for it, complete and flushed (InterruptedSave.h); the backup is
//   removed once the new bytes are flushed. A failure while rewriting puts the old bytes back
//   from the backup. SIGINT, SIGTERM and SIGHUP wait until the file is whole again (Linux). Only
//   a kill, a crash or a power loss can leave the backup, which the next load finds. All other
//   files are replaced by an atomic rename.
// - Symbolic links are followed: the link stays and keeps pointing to the replaced file.
// - A file-size limit is an ordinary write failure (Linux: each ReplacementFile has SIGXFSZ
//   ignored), reported as EWriteError "Stream write error".
class ReplacementFile {
 public:
  // Throws EFCreateError, before anything is touched, when the file cannot be written: a
  // read-only file, a folder, a device or pipe, a missing folder, no rights. Throws
  // EFileChanged when the file no longer has the expected identity.
  explicit ReplacementFile(const std::filesystem::path& path,
                           std::optional<FileIdentity> expected = std::nullopt);
  // Without Commit the new content is thrown away and the old file stays as it was.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void Write(std::string_view bytes);  // throws EWriteError
  // Puts what was written on the disk now, so that a full disk or a device error shows here
  // rather than at Commit: a run that replaces many files learns of every such failure before it
  // puts the first file in place. Commit does it anyway. Throws EWriteError.
  void Flush();
  // Throws EWriteError, EFCreateError or EFileChanged. Returns the identity of the file as
  // written, which the next save of the same file can expect. Durability::ByCaller is for a
  // caller that puts many files in place: it has put every written byte on the disk already
  // (Flush, or a sync of the whole file system) and makes the folders' entries durable itself,
  // once for all of them (Linux: each sync of a file or a folder is a journal commit of its own).
  enum class Durability { Now, ByCaller };
  FileIdentity Commit(Durability durability = Durability::Now);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// Makes SIGINT, SIGTERM and SIGHUP remove the named temporary files of saves in progress before
// the program ends as these signals end it, on whichever thread they arrive; during a rewrite in
// place they wait until the file is whole. For command-line programs, before they start threads;
// a rewrite in place takes these signals over by itself where they are left at their default. A
// no-op where the system has nothing to clean up (Windows removes such files itself).
void RemoveUnfinishedSavesOnInterrupt();

// ".vyx" followed by 8 random letters and digits: 12 bytes, whatever the target's name.
std::string TemporaryFileName();

// Makes saves write through a named temporary file even where an unnamed one is possible, so
// that tests can reach that way on any file system. A no-op where named files are the only way.
void UseNamedTemporaryFiles(bool named);

}  // namespace vyx
