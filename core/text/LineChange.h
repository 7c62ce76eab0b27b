#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyx {

// How a rewritten line differs from the line before: the removed characters from start on give
// way to the inserted text. The rest of the line stays as it was.
struct LineChange {
  std::size_t start = 0;
  std::size_t removed = 0;
  std::u16string inserted;

  bool operator==(const LineChange&) const = default;
};

// The line with the change made.
std::u16string Spliced(std::u16string_view line, const LineChange& change);

// Whether the line with the change made is the line itself, found without making it.
bool LeavesAsItWas(std::u16string_view line, const LineChange& change);

}  // namespace vyx
