#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vyx {

// Text that arrives in pieces, its lines joined with LF, split into what an editor pane holds and
// the lines held aside: a line longer than longLine bytes goes to the pane only as its start
// (its first longLine bytes or fewer, cut at a character's start: Utf8CutLength), and whole to
// Held. The pane's text has the same lines and breaks as the whole.
class LongLineSplitter {
 public:
  explicit LongLineSplitter(std::size_t longLine) : longLine_(longLine) {}

  // Adds the pane's share of the next piece to pane. longest: at least the length of the
  // longest line that has bytes in the piece, counting its bytes in earlier pieces; when it is
  // no more than longLine the piece needs no look at its lines. A line's first bytes may wait
  // for a later piece, until it is known whether the line is long.
  void Add(std::string_view piece, std::size_t longest, std::string& pane);
  // After the last piece: the bytes still waiting.
  void End(std::string& pane);

  // The long lines by index, whole, without their break.
  using HeldLines = std::map<int, std::shared_ptr<const std::string>>;
  HeldLines& Held() { return held_; }

 private:
  void AddLineByLine(std::string_view piece, std::string& pane);

  std::size_t longLine_;
  std::string head_;                   // the current line so far, while it may be short
  std::shared_ptr<std::string> long_;  // the current line so far, once it is known long
  int line_ = 0;                       // the current line's index
  HeldLines held_;
};

}  // namespace vyx
