#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "FileIdentity.h"
#include "ReplacementFile.h"

namespace vyx {

// The new contents of many files, each written completely beside its file and flushed, waiting
// to be put in place together: on the disk, not in memory. Until CommitAll nothing is in place,
// and whatever is dropped (by the destructor too) leaves its file exactly as it was.
class PendingReplacements {
 public:
  PendingReplacements() = default;
  PendingReplacements(const PendingReplacements&) = delete;
  PendingReplacements& operator=(const PendingReplacements&) = delete;

  // Takes over a replacement of target, whose content is written; expected is the identity the
  // file had when it was read, or nothing for a file that may be overwritten whatever it holds.
  void Adopt(const std::filesystem::path& target, std::optional<FileIdentity> expected,
             std::unique_ptr<ReplacementFile> file);
  void DropAll();

  std::size_t Count() const { return pending_.size(); }
  const std::filesystem::path& Target(std::size_t index) const { return pending_[index].target; }

  // Puts every content written so far on the disk, so that a device error that writing did not
  // show (a full disk shows while writing) shows before the first file is put in place. Throws
  // EWriteError.
  void FlushAll();

  // Throws EFileChanged for the first file that another program changed since it was read:
  // asked of all of them before the first is put in place.
  void CheckAllUnchanged() const;

  // Puts the files in place in the order added, telling `done` of each, and makes their new
  // names durable. Stops at the first failure and returns it with the number of files already
  // in place (which stay so); nothing when every file is in place. Call FlushAll first.
  struct Failure {
    std::size_t committed = 0;
    std::exception_ptr failure;
  };
  std::optional<Failure> CommitAll(const std::function<void(std::size_t index)>& done);

 private:
  struct Pending {
    std::filesystem::path target;
    std::optional<FileIdentity> expected;
    std::unique_ptr<ReplacementFile> file;
  };
  // Each system's half: the contents onto the disk before the commits, the folders' entries
  // after them.
  static void FlushContents(std::vector<Pending>& pending);
  static void FlushFolders(const std::vector<std::filesystem::path>& targets);

  std::vector<Pending> pending_;
};

}  // namespace vyx
