#pragma once

#include <cstddef>

#include "FileIdentity.h"
#include "LargeMemory.h"

namespace vyx {

// An opened file as the loads read it: whole, or in pieces from its first byte. InputFile is the
// file on the disk; a test can hand a load one whose reads fail where it wants them to.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;

  // The file as it was opened, before anything was read.
  virtual const FileIdentity& Identity() const = 0;
  // Every byte from the first to the last, in one piece. Throws EReadError.
  virtual FileBytes ReadAll() = 0;
  // Back to the first byte, then up to room bytes from where the last read ended; 0 at the end.
  // Both throw EReadError.
  virtual void Rewind() = 0;
  virtual std::size_t ReadSome(char* into, std::size_t room) = 0;

  // Throws EChangedWhileReading when the file is no longer as it was opened: a reader asks once
  // it has read to the end, before it lets go of anything it had. By default it never changes.
  virtual void CheckUnchangedSinceOpened() const {}
  // What a later save compares the file with, once it was read to its end: by default Identity.
  virtual FileIdentity LoadedIdentity() const { return Identity(); }
};

}  // namespace vyx
