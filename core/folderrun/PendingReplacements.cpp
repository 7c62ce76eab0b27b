#include "PendingReplacements.h"

#include "Exception.h"

namespace vyx {

ReplacementFile& PendingReplacements::Add(const std::filesystem::path& target,
                                          std::optional<FileIdentity> expected) {
  auto file = std::make_unique<ReplacementFile>(target, expected);
  ReplacementFile& added = *file;
  pending_.push_back({target, expected, std::move(file)});
  return added;
}

void PendingReplacements::DropLast() {
  if (!pending_.empty()) {
    pending_.pop_back();
  }
}

void PendingReplacements::DropAll() {
  pending_.clear();
}

void PendingReplacements::CheckAllUnchanged() const {
  for (const Pending& pending : pending_) {
    CheckUnchanged(pending.target, pending.expected);
  }
}

std::optional<PendingReplacements::Failure> PendingReplacements::CommitAll(
    const std::function<void(std::size_t index)>& done) {
  for (std::size_t index = 0; index < pending_.size(); ++index) {
    try {
      pending_[index].file->Commit();
    } catch (const std::exception&) {
      return Failure{index, std::current_exception()};
    }
    // A committed replacement has nothing left to hold; its descriptor goes at once.
    pending_[index].file.reset();
    done(index);
  }
  pending_.clear();
  return std::nullopt;
}

}  // namespace vyx
