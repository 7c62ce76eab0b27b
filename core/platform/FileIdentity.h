#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Exception.h"

namespace vyx {

// Tells whether a file is still the one a program loaded: which file it is (Linux: device and
// inode; Windows: volume serial number and file index) and its size and last modification time
// (Linux: st_mtim in nanoseconds; Windows: the last-write time in 100-ns ticks). A program that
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

}  // namespace vyx
