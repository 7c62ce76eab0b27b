#include "LineChange.h"

#include <algorithm>

namespace vyx {

std::u16string Spliced(std::u16string_view line, const LineChange& change) {
  const std::size_t start = std::min(change.start, line.size());
  const std::size_t rest = std::min(start + change.removed, line.size());
  std::u16string result;
  result.reserve(line.size() - (rest - start) + change.inserted.size());
  result.append(line.substr(0, start));
  result.append(change.inserted);
  result.append(line.substr(rest));
  return result;
}

bool LeavesAsItWas(std::u16string_view line, const LineChange& change) {
  const std::size_t start = std::min(change.start, line.size());
  const std::size_t rest = std::min(start + change.removed, line.size());
  return line.substr(start, rest - start) == change.inserted;
}

}  // namespace vyx
