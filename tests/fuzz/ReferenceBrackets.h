#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::fuzz {

// How a block that begins at a given line ends by its brackets, worked out by a plain rule: the
// brackets that count are picked out of each line with searches for quotes and "//", and a
// block's brackets are matched by deleting matching pairs until none is left.
struct ReferenceBlockEnd {
  enum Kind { Closed, Mismatched, Open };
  Kind kind = Open;
  std::size_t line = 0;  // the line that closes the block or holds the wrong bracket
  char metCloser = 0;
  char expectedCloser = 0;
};

// The brackets of a line that count: those outside quoted texts and before "//".
template <typename Char>
std::string CountedBrackets(std::basic_string_view<Char> line) {
  std::string brackets;
  for (std::size_t at = 0; at < line.size();) {
    const Char c = line[at];
    if (c == Char('\'') || c == Char('"')) {
      const std::size_t close = line.find(c, at + 1);
      if (close == line.npos) {
        break;
      }
      at = close + 1;
      continue;
    }
    if (c == Char('/') && at + 1 < line.size() && line[at + 1] == Char('/')) {
      break;
    }
    for (const char bracket : std::string_view("()[]{}")) {
      if (c == Char(bracket)) {
        brackets += bracket;
      }
    }
    ++at;
  }
  return brackets;
}

inline char ReferenceCloserOf(char opening) {
  return opening == '(' ? ')' : opening == '[' ? ']' : '}';
}

template <typename Text>
ReferenceBlockEnd ReferenceEndOfBlock(const std::vector<Text>& lines, std::size_t start) {
  std::string unmatched;
  for (std::size_t line = start; line < lines.size(); ++line) {
    using Char = typename Text::value_type;
    for (const char bracket :
         CountedBrackets(std::basic_string_view<Char>(lines[line].data(), lines[line].size()))) {
      const bool closer = bracket == ')' || bracket == ']' || bracket == '}';
      if (unmatched.empty() && closer) {
        continue;  // before the block's first opening bracket
      }
      unmatched += bracket;
      for (bool deleted = true; deleted;) {
        deleted = false;
        for (const char* pair : {"()", "[]", "{}"}) {
          const std::size_t at = unmatched.find(pair);
          if (at != std::string::npos) {
            unmatched.erase(at, 2);
            deleted = true;
          }
        }
      }
      if (unmatched.empty()) {
        return {ReferenceBlockEnd::Closed, line};
      }
      const std::size_t wrong = unmatched.find_first_of(")]}");
      if (wrong != std::string::npos) {
        return {ReferenceBlockEnd::Mismatched, line, unmatched[wrong],
                ReferenceCloserOf(unmatched[wrong - 1])};
      }
    }
  }
  return {};
}

}  // namespace vyx::fuzz
