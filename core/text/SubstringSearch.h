#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyx {

// Finds a text in runs of bytes many megabytes long at the speed of memchr: it looks for the
// text's least common byte first (as ranked for text like VYX files) and compares the rest only
// where that byte occurs, instead of testing every position.
class SubstringSearch {
 public:
  explicit SubstringSearch(std::string_view pattern);

  std::string_view Pattern() const { return pattern_; }

  // Where the pattern first occurs in text at or after from, or npos. An empty pattern occurs
  // everywhere.
  std::size_t FindIn(std::string_view text, std::size_t from = 0) const;

  static constexpr std::size_t npos = std::string_view::npos;

 private:
  std::string pattern_;
  std::size_t rareAt_ = 0;  // the position in the pattern of the byte looked for first
};

}  // namespace vyx
