#pragma once

#include <filesystem>
#include <string>

#include "ScratchFolder.h"

namespace vyx::testing {

// A folder on a file system that keeps file times in whole seconds, as ext2, FAT and ext4 with
// 128-byte inodes do: a small ext4 image with 128-byte inodes, loop-mounted in a scratch folder
// and unmounted at the end. Mounting needs root and a loop device (a chroot needs /dev bound
// into it); where it cannot be done, Mounted() is false and Reason() says why, for the test to
// skip with that reason.
class WholeSecondTimesFolder {
 public:
  WholeSecondTimesFolder();
  ~WholeSecondTimesFolder();
  WholeSecondTimesFolder(const WholeSecondTimesFolder&) = delete;
  WholeSecondTimesFolder& operator=(const WholeSecondTimesFolder&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }
  const std::filesystem::path& Path() const { return mountPoint_; }
  std::filesystem::path operator/(std::string_view name) const { return mountPoint_ / name; }

 private:
  ScratchFolder scratch_;
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace vyx::testing
