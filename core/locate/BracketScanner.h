#pragma once

#include <string>
#include <string_view>

namespace vyx {

// Follows the brackets of a block line by line, for blocks that end at the bracket that closes
// the first opening bracket met from their start line on. Brackets are ( [ and { with their
// closers. They do not count inside a quoted text ('...' or "...", each running to the same
// quote or to the end of its line) nor after // outside quotes. Quotes and comments end with
// their line, so only the open brackets carry from one line to the next.
//
// The lines are bytes in which these ASCII characters stand for themselves, as in UTF-8, where
// no byte of another character can be taken for one of them.
class BracketScanner {
 public:
  enum class LineEnd {
    Open,        // no opening bracket met yet, or the first one still open
    Closed,      // this line holds the bracket that closes the first opening bracket
    Mismatched,  // this line holds a closing bracket of another kind than the innermost open one
  };

  // Forgets the brackets of the block before: the next line scanned is a start line.
  void Reset() { open_.clear(); }

  // Scans the block's next line. After Closed or Mismatched the block is done: what follows on
  // the line is not looked at, and the next block begins with Reset.
  LineEnd Scan(std::string_view line);

  // After Mismatched: the closing bracket met, and the one the innermost open bracket needed.
  char MetCloser() const { return metCloser_; }
  char ExpectedCloser() const { return expectedCloser_; }

 private:
  std::string open_;  // the closers that the open brackets need, the innermost last
  char metCloser_ = 0;
  char expectedCloser_ = 0;
};

}  // namespace vyx
