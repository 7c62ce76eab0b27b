#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vyx {

// A 64-bit hash of a file's bytes (FNV-1a), added to piece by piece as they are read or
// written. It tells a change of the content where nothing else does: a file system that keeps
// times in whole seconds shows a same-size change within one second as no change at all.
class ContentHash {
 public:
  void Add(std::string_view bytes);
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

}  // namespace vyx
