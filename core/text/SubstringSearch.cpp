#include "SubstringSearch.h"

#include <cstring>

namespace vyx {
namespace {

// How often a byte turns up in VYX text, roughly: blanks and lower-case letters all the time,
// digits and the usual punctuation often, capitals and the rest seldom.
int Commonness(unsigned char byte) {
  if (byte == ' ') {
    return 9;
  }
  if (byte >= 'a' && byte <= 'z') {
    return (byte == 'e' || byte == 'a' || byte == 'i' || byte == 'o' || byte == 'n' ||
            byte == 'r' || byte == 's' || byte == 't')
               ? 8
               : 7;
  }
  if (byte >= '0' && byte <= '9') {
    return 6;
  }
  if (byte == '=' || byte == '(' || byte == ')' || byte == '_' || byte == '\'' || byte == '.' ||
      byte == ',' || byte == '\r' || byte == '\n' || byte == '\t' || byte == '*') {
    return 5;
  }
  if (byte >= 'A' && byte <= 'Z') {
    return 3;
  }
  if (byte >= 0x80) {
    return 1;
  }
  return 2;
}

}  // namespace

SubstringSearch::SubstringSearch(std::string_view pattern) : pattern_(pattern) {
  for (std::size_t at = 1; at < pattern_.size(); ++at) {
    if (Commonness(static_cast<unsigned char>(pattern_[at])) <
        Commonness(static_cast<unsigned char>(pattern_[rareAt_]))) {
      rareAt_ = at;
    }
  }
}

std::size_t SubstringSearch::FindIn(std::string_view text, std::size_t from) const {
  const std::size_t size = pattern_.size();
  if (from > text.size() || text.size() - from < size) {
    return npos;
  }
  if (size == 0) {
    return from;
  }
  const char rare = pattern_[rareAt_];
  const char* const begin = text.data();
  // The rare byte can only lie where a whole pattern around it fits into the text.
  const char* at = begin + from + rareAt_;
  const char* const last = begin + text.size() - (size - rareAt_);
  while (at <= last) {
    const void* hit = std::memchr(at, rare, static_cast<std::size_t>(last - at) + 1);
    if (hit == nullptr) {
      return npos;
    }
    const char* const start = static_cast<const char*>(hit) - rareAt_;
    if (std::memcmp(start, pattern_.data(), size) == 0) {
      return static_cast<std::size_t>(start - begin);
    }
    at = static_cast<const char*>(hit) + 1;
  }
  return npos;
}

}  // namespace vyx
