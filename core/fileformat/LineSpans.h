#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "LargeMemory.h"

namespace vyx {

// Where one line's bytes lie in a text, without its line break.
struct LineSpan {
  std::size_t offset;
  std::size_t length;
};

// The spans of a text's lines, in 8 bytes a line where two numbers take 16. A large file has
// millions of lines, and their list is filled from fresh memory while the file is read, which
// costs more than the reading; then every walk over the lines loads half as much. A span packs
// an offset below 2^40 (a terabyte) and a length below 16 MB; the lengths of longer lines are
// kept aside.
class LineSpans {
 public:
  std::size_t Count() const { return packed_.size(); }
  bool Empty() const { return packed_.empty(); }
  // Room for count lines in all, so that adding that many does not move the list.
  void Reserve(std::size_t count) { packed_.reserve(count); }
  // The memory of that room, filled as lines are added.
  void* RoomStart() { return packed_.data(); }
  std::size_t RoomBytes() const { return packed_.capacity() * sizeof(std::uint64_t); }

  // Both throw Exception for an offset of a terabyte or more.
  void Add(const LineSpan& span) {
    if (FitsWhole(span)) {
      packed_.push_back(Packed(span));
    } else {
      AddNotFittingWhole(span);
    }
  }
  void Set(std::size_t index, const LineSpan& span) {
    if (FitsWhole(span) && longLengths_.empty()) {
      packed_[index] = Packed(span);
    } else {
      SetKeepingAside(index, span);
    }
  }

  std::size_t Offset(std::size_t index) const { return packed_[index] >> kLengthBits; }
  LineSpan operator[](std::size_t index) const {
    const std::uint64_t packed = packed_[index];
    const std::size_t length = packed & kLongLength;
    return {static_cast<std::size_t>(packed >> kLengthBits),
            length == kLongLength ? LongLength(index) : length};
  }

 private:
  static constexpr int kLengthBits = 24;
  // In a span, the mark of a length kept aside.
  static constexpr std::size_t kLongLength = (std::size_t{1} << kLengthBits) - 1;
  static constexpr std::size_t kOffsetLimit = std::size_t{1} << (64 - kLengthBits);

  // Whether the span's offset and length both fit its 8 bytes.
  static bool FitsWhole(const LineSpan& span) {
    return span.length < kLongLength && span.offset < kOffsetLimit;
  }
  static std::uint64_t Packed(const LineSpan& span) {
    return (std::uint64_t{span.offset} << kLengthBits) | std::min(span.length, kLongLength);
  }
  void AddNotFittingWhole(const LineSpan& span);
  void SetKeepingAside(std::size_t index, const LineSpan& span);
  std::size_t LongLength(std::size_t index) const;

  LargeVector<std::uint64_t> packed_;
  std::vector<std::pair<std::size_t, std::size_t>> longLengths_;  // line index, length; sorted
};

}  // namespace vyx
