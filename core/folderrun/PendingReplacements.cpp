#include "PendingReplacements.h"

#include "Exception.h"

namespace vyx {

void PendingReplacements::Adopt(const std::filesystem::path& target,
                                std::optional<FileIdentity> expected,
                                std::unique_ptr<ReplacementFile> file) {
  pending_.push_back({target, expected, std::move(file)});
}

void PendingReplacements::DropAll() {
  pending_.clear();
}

void PendingReplacements::FlushAll() {
  FlushContents(pending_);
}

void PendingReplacements::CheckAllUnchanged() const {
  for (const Pending& pending : pending_) {
    CheckUnchanged(pending.target, pending.expected);
  }
}

std::optional<PendingReplacements::Failure> PendingReplacements::CommitAll(
    const std::function<void(std::size_t index)>& done) {
  std::vector<std::filesystem::path> placed;
  placed.reserve(pending_.size());
  std::optional<Failure> failure;
  for (std::size_t index = 0; index < pending_.size(); ++index) {
    try {
      pending_[index].file->Commit(ReplacementFile::Durability::ByCaller);
    } catch (const std::exception&) {
      failure = Failure{index, std::current_exception()};
      break;
    }
    // A committed replacement has nothing left to hold; its descriptor goes at once.
    pending_[index].file.reset();
    placed.push_back(pending_[index].target);
    done(index);
  }
  pending_.clear();
  // The contents were on the disk before the first rename; the renames follow them now. A
  // failure here loses nothing that is not already in place.
  try {
    FlushFolders(placed);
  } catch (const std::exception&) {
  }
  return failure;
}

}  // namespace vyx
