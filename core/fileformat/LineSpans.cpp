#include "LineSpans.h"

#include "Exception.h"

namespace vyx {
namespace {

using KeptLength = std::pair<std::size_t, std::size_t>;

bool IndexBefore(const KeptLength& kept, std::size_t index) {
  return kept.first < index;
}

void CheckOffset(std::size_t offset, std::size_t limit) {
  if (offset >= limit) {
    throw Exception("The text is too large for a document");
  }
}

}  // namespace

void LineSpans::AddNotFittingWhole(const LineSpan& span) {
  CheckOffset(span.offset, kOffsetLimit);
  packed_.push_back(Packed(span));
  if (span.length >= kLongLength) {
    try {
      longLengths_.emplace_back(packed_.size() - 1, span.length);
    } catch (...) {
      packed_.pop_back();
      throw;
    }
  }
}

void LineSpans::SetKeepingAside(std::size_t index, const LineSpan& span) {
  CheckOffset(span.offset, kOffsetLimit);
  const auto kept = std::lower_bound(longLengths_.begin(), longLengths_.end(), index, IndexBefore);
  const bool wasKept = kept != longLengths_.end() && kept->first == index;
  if (span.length < kLongLength) {
    if (wasKept) {
      longLengths_.erase(kept);
    }
  } else if (wasKept) {
    kept->second = span.length;
  } else {
    longLengths_.insert(kept, {index, span.length});
  }
  packed_[index] = Packed(span);
}

std::size_t LineSpans::LongLength(std::size_t index) const {
  return std::lower_bound(longLengths_.begin(), longLengths_.end(), index, IndexBefore)->second;
}

}  // namespace vyx
