#pragma once

#include "EditorCalls.h"
#include "HeldLongLines.h"
#include "ReadableFile.h"

namespace vyx {

class LoadProgress;

// A file read into a new document of the editor's, in pieces: the window's thread reads and
// checks the file a piece at a time (PiecewiseTextReader), sets aside the lines too long for the
// pane (LongLineSplitter), and hands the rest to the editor's loader, which a thread of its own
// fills meanwhile (EditorDocumentFill). So the whole file never sits in memory beside the
// editor's copy, and the editor's own pass over the text is the only one that makes lines. The
// document shown is not touched: it changes only when the caller shows the new one, so that a
// file that fails to load at any point leaves it as it was (memory holds both meanwhile).
class EditorLoad {
 public:
  struct Loaded {
    void* document = nullptr;  // with one reference, to be shown (TUSynMemo::ShowDocument)
    HeldLongLines::Lines held;
    bool noLines = true;  // an empty text, which the editor cannot tell from one empty line
  };

  // maker: the editor that makes documents (TUSynMemo::DocumentMaker). progress: told how far
  // the load has come, or null.
  EditorLoad(const EditorCalls& maker, LoadProgress* progress);

  // Throws what the file's reading and checking throw, and std::bad_alloc where the editor could
  // not take the text.
  Loaded Read(ReadableFile& file);

 private:
  EditorCalls maker_;
  LoadProgress* progress_;
};

}  // namespace vyx
