#pragma once

namespace vyx {

// How far Locate has come: the lines it listed and the blocks it completed.
struct LocateCounts {
  int found = 0;
  int blocks = 0;
};

// What Locate tells whoever runs it: each line it lists, and now and then how far it has come.
// What to show of that, and when, is the caller's business.
class LocateSink {
 public:
  virtual ~LocateSink() = default;

  // A line to list, in ascending order. The document is still as the walk found it.
  virtual void Found(int line) = 0;

  // A block that begins at startLine is counted: it is complete and qualifies. The lines Found
  // lists after this call, until the next one, lie in that block.
  virtual void BlockCounted(int /*startLine*/) {}

  // The first `walked` of the document's `lineCount` lines are done. Called with 0 before the
  // first line, at least once every few thousand lines, and with lineCount at the end.
  virtual void Progress(int /*walked*/, int /*lineCount*/, LocateCounts /*counts*/) {}
};

}  // namespace vyx
