#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include "ContentHash.h"
#include "FileIdentity.h"
#include "LargeMemory.h"
#include "ReadableFile.h"

namespace vyx {

// A read that another program's change of the file overlapped, so that what was read may be a
// text the file never had: "<full path> changed while it was being read."
class EChangedWhileReading : public EReadError {
 public:
  explicit EChangedWhileReading(const std::filesystem::path& path);
};

// A file opened to be read whole. While it is open others may read it but not write it, where
// the system lets a program ask for that.
//
// Only a regular file is opened: a folder, a pipe (FIFO), a device or a socket fails with
// EFOpenError before anything is read, and opening never waits (Linux opens with O_NONBLOCK and
// then looks at the type with fstat; a FIFO without a writer does not block). A folder fails
// with the system's reason for it (Linux: "Is a directory"), anything else that is no regular
// file through ThrowNotAFileOpenError. Throws EFOpenError when the file cannot be opened.
class InputFile final : public ReadableFile {
 public:
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  FileBytes ReadAll() override;
  void Rewind() override;
  std::size_t ReadSome(char* into, std::size_t room) override;

  // A change made while reading is a change since loading too.
  const FileIdentity& Identity() const override { return identity_; }

  // Throws EChangedWhileReading when the open file's identity (size, times) is no longer the one
  // it had when it was opened: a reader calls it once it has read to the end, before it lets go
  // of anything it had. (Supplied by each system's half.)
  void CheckUnchangedSinceOpened() const override;

  // Identity, and where its times are whole seconds the content hash of what the reads since
  // the last Rewind gave, once they reached the end: what a later save compares the file with.
  FileIdentity LoadedIdentity() const override;

 private:
  struct Handle;
  void StartHashing();
  // What every read passes through: got bytes at into, 0 at the end.
  std::size_t Hashed(const char* into, std::size_t got);

  std::unique_ptr<Handle> handle_;
  std::filesystem::path path_;
  FileIdentity identity_;
  // Only where the times cannot tell a change within a second: elsewhere reading costs nothing.
  bool hashing_ = false;
  bool hashedToEnd_ = false;
  ContentHash hash_;
};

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
