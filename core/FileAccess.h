#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Exception.h"
#include "LargeAllocator.h"

namespace vyx {

// Tells whether a file is still the one a program loaded: which file it is (POSIX: device and
// inode; Windows: volume serial number and file index) and its size and last modification time
// (POSIX: st_mtim in nanoseconds; Windows: the last-write time in 100-ns ticks). A program that
// appends to the file, rewrites it or puts another file in its place changes the identity.
// Equal only when every part is equal; the comparison is here, so both systems share it.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The file at path, links followed, as it is now; nothing when there is no such file or it
// cannot be asked. Never throws. (Supplied by each system's half.)
std::optional<FileIdentity> CurrentIdentity(const std::filesystem::path& path);

// The file was changed since it was loaded. Message (shared by both systems, see
// ChangedByAnotherProgramText): "<full path> was changed by another program since it was loaded."
class EFileChanged : public EStreamError {
 public:
  explicit EFileChanged(const std::filesystem::path& path);
};

std::string ChangedByAnotherProgramText(const std::filesystem::path& path);

// Throws EFileChanged unless the file at path (links followed) has exactly the expected
// identity; a file that is gone counts as changed. Nothing expected: nothing is checked.
void CheckUnchanged(const std::filesystem::path& path, const std::optional<FileIdentity>& expected);

// A file opened to be read whole. While it is open others may read it but not write it, where
// the system lets a program ask for that.
//
// Only a regular file is opened: a folder, a pipe (FIFO), a device or a socket fails with
// EFOpenError before anything is read, and opening never waits (POSIX opens with O_NONBLOCK and
// then looks at the type with fstat; a FIFO without a writer does not block). A folder fails
// with the system's reason for it (POSIX: "Is a directory"), anything else that is no regular
// file through ThrowNotAFileOpenError. Throws EFOpenError when the file cannot be opened.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Every byte from the first to the last, in one piece. Throws EReadError.
  FileBytes ReadAll();

  // For reading in pieces: back to the first byte, then up to room bytes from where the last
  // read ended; 0 at the end. Both throw EReadError.
  void Rewind();
  std::size_t ReadSome(char* into, std::size_t room);

  // The file as it was opened, before anything was read: a change made while reading is a
  // change since loading too.
  const FileIdentity& Identity() const { return identity_; }

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  FileIdentity identity_;
};

// Writes a file's new content and puts it in the file's place only when every byte is on the
// disk, so that a failure part-way (a full disk, a device error, a file-size limit) leaves the
// old file whole. What every system's half guarantees:
//
// - Changes by others: with an expected identity, the file is checked against it when the
//   object is made and again just before the new content takes the file's place (Commit). If it
//   differs, EFileChanged is thrown and neither the file nor the new content is written into
//   place: the old file stays exactly as the other program left it.
// - Rights: the new content is never readable by more people than the old file was, at no
//   moment: it is created with the old file's permission bits (a new file: 0666 less the umask),
//   not widened later. Owner and group are kept where the system allows it.
// - Nothing left behind: the new content is written into an unnamed file (Linux: O_TMPFILE in
//   the target's folder) that gets a name only just before it is renamed over the target, so a
//   program killed while writing leaves no file. Where that is not available, a named temporary
//   file is used; it is removed on every failure, and RemoveUnfinishedSavesOnInterrupt makes
//   SIGINT and SIGTERM remove it too.
// - Names: every temporary file beside the target has a short name of fixed length
//   (TemporaryFileName), so a target whose name is as long as the system allows can be saved.
// - Hard links: a file with more than one name (link count above 1) is rewritten in place, so
//   that every name sees the new content. Before it is touched, its old bytes are copied to a
//   backup beside it; the backup is removed once the new bytes are flushed. A failure while
//   rewriting puts the old bytes back from the backup. (Only a kill in that moment can leave the
//   backup, which then holds the old content.) All other files are replaced by an atomic rename.
// - Symbolic links are followed: the link stays and keeps pointing to the replaced file.
// - A file-size limit is an ordinary write failure (POSIX: each ReplacementFile has SIGXFSZ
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
  // Throws EWriteError, EFCreateError or EFileChanged. Returns the identity of the file as
  // written, which the next save of the same file can expect.
  FileIdentity Commit();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// Makes SIGINT and SIGTERM remove the named temporary files of saves in progress before the
// program ends as these signals end it. For command-line programs; a no-op where the system has
// nothing to clean up.
void RemoveUnfinishedSavesOnInterrupt();

// ".vyx" followed by 8 random letters and digits: 12 bytes, whatever the target's name.
std::string TemporaryFileName();

// Makes saves write through a named temporary file even where an unnamed one is possible, so
// that tests can reach that way on any file system. A no-op where named files are the only way.
void UseNamedTemporaryFiles(bool named);

// The path as messages show it: made absolute against the current folder, with its . and ..
// steps resolved; links are not followed.
std::string FullPathName(const std::filesystem::path& path);

// The system's text for an error, without trailing blanks, control characters and full stops.
std::string SystemErrorText(int errorCode);

// For the texts above: what is left when trailing blanks, control characters and full stops
// are cut off.
std::string TrimErrorText(std::string text);

[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int errorCode);
[[noreturn]] void ThrowCreateError(const std::filesystem::path& path, int errorCode);

// Reads a file whole through readSome (which returns 0 at the end and throws EReadError), into
// one block of sizeHint bytes first. The size is only a hint: the file may have grown since it
// was asked, or be one that reports no size. (For each system's half.)
FileBytes ReadWhole(std::size_t sizeHint,
                    const std::function<std::size_t(char* into, std::size_t room)>& readSome);
// Appends to bytes what readSome gives up to the file's end: what a file that grew since its size
// was asked holds past it.
void AppendRest(FileBytes& bytes,
                const std::function<std::size_t(char* into, std::size_t room)>& readSome);
// For something that is not a regular file and is no folder (a pipe, a device, a socket).
// (Supplied by each system's half, with its own code for "invalid argument".)
[[noreturn]] void ThrowNotAFileOpenError(const std::filesystem::path& path);

}  // namespace vyx
