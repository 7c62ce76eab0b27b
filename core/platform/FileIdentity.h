#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Exception.h"

namespace vyx {

// Tells whether a file is still the one a program loaded: which file it is (Linux: device and
// inode; Windows: volume serial number and file index), its size, its last modification time and
// its last status change time (Linux: st_mtim and st_ctim in nanoseconds; Windows: the last-write
// time and the change time in 100-ns ticks). A program that appends to the file, rewrites it or
// puts another file in its place changes the identity; so does one that rewrites it and then sets
// the modification time back (as `touch -r` or a sync tool does), since that changes the status
// change time, which no program can set.
//
// Where a file system keeps its times in whole seconds, a same-size change within one second
// would still go unseen: there a loaded or written identity also carries a hash of the content.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  std::optional<std::uint64_t> contentHash;

  // Equal when every part the system reports is equal and, where both carry a content hash, the
  // hashes are equal too. The comparison is here, so both systems share it.
  bool operator==(const FileIdentity& other) const;
};

// Whether both of the identity's times are whole seconds, as on a file system that keeps no
// finer times (ext4 with 128-byte inodes, ext2, FAT). A fresh time on any other file system has
// a part below the second. (Supplied by each system's half, which knows the times' unit.)
bool HasWholeSecondTimes(const FileIdentity& identity);

// The file at path, links followed, as it is now, without a content hash; nothing when there is
// no such file or it cannot be asked. Never throws. (Supplied by each system's half.)
std::optional<FileIdentity> CurrentIdentity(const std::filesystem::path& path);

// The hash (ContentHash) of the whole content of the file at path, links followed; nothing when
// it cannot be read. Never throws. (Supplied by each system's half.)
std::optional<std::uint64_t> CurrentContentHash(const std::filesystem::path& path);

// The file was changed since it was loaded. Message (shared by both systems, see
// ChangedByAnotherProgramText): "<full path> was changed by another program since it was loaded."
class EFileChanged : public EStreamError {
 public:
  explicit EFileChanged(const std::filesystem::path& path);
};

std::string ChangedByAnotherProgramText(const std::filesystem::path& path);

// Throws EFileChanged unless the file at path (links followed) has exactly the expected
// identity; a file that is gone counts as changed. Where the expected identity carries a content
// hash, the file is read to compare that too. Nothing expected: nothing is checked.
void CheckUnchanged(const std::filesystem::path& path, const std::optional<FileIdentity>& expected);

}  // namespace vyx
