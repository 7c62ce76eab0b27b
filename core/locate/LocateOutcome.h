#pragma once

#include <optional>

#include "LocateSink.h"

namespace vyx {

// A block whose brackets do not close, at which a walk of blocks that end at their closing
// bracket stops: nothing after it can be told apart into blocks.
struct UnclosedBlock {
  int start = 0;  // the block's start line, 0-based
  // The line of a closing bracket of another kind than the one the block needed there, 0-based,
  // with the bracket met and the one expected; -1 when the document ended first.
  int mismatchLine = -1;
  char metCloser = 0;
  char expectedCloser = 0;

  bool operator==(const UnclosedBlock&) const = default;
};

// What a walk came to: its counts, and the block it stopped at, if it stopped early.
struct LocateOutcome {
  LocateCounts counts;
  std::optional<UnclosedBlock> unclosed;
};

}  // namespace vyx
