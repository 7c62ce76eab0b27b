#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "EditorCalls.h"

namespace vyx {

struct EditorFillQueue;

// A new document for the editor, filled through the component's loader (ComponentLoader.h) on a
// thread of its own while the window's thread reads and checks the file: the component's own pass
// over the text, which makes its lines, is the larger part of a load. The whole job on a 100 MB
// file through the window takes 399 ms with this thread and 503 ms without, a 1 GB load 1.5 s
// against 2.7 s with at most 71 against 174 ms unpainted (medians of 6 and 4 interleaved runs).
//
// The one hand-off between the threads is a queue of pieces under one lock: the window's thread
// puts pieces in, waiting while the queue is full; the filling thread takes them out one at a time
// and hands each back emptied, for its room. Nothing else is shared: the loader, its document and
// the editor that made it are the filling thread's alone until Finish has joined it. The document
// shown stays as it is until then, so a load that fails leaves it untouched.
class EditorDocumentFill {
 public:
  // Told now and then while the window's thread waits for the filling thread.
  using Waiting = std::function<void()>;

  // maker: an editor that is never shown and that nothing else reaches while the fill lasts
  // (TUSynMemo::DocumentMaker). room: at least the bytes the text will take; the component sizes
  // its buffers for them at once.
  EditorDocumentFill(const EditorCalls& maker, std::size_t room);
  // A fill not finished is dropped with its document.
  ~EditorDocumentFill();
  EditorDocumentFill(const EditorDocumentFill&) = delete;
  EditorDocumentFill& operator=(const EditorDocumentFill&) = delete;

  // An empty text with the room of one handed over before, once the filling thread is done
  // with it, or else a new one: filling the same few over and over spares the system handing out
  // and clearing fresh memory for every piece.
  std::string SpareText();

  // Hands text over, to follow what came before. Waits while the filling thread is behind.
  void Add(std::string text, const Waiting& waiting);

  // Waits until all text is in, then hands over the new document with one reference to it, to
  // be shown (TUSynMemo::ShowDocument). Throws std::bad_alloc where the component could not make
  // the document or take the text.
  void* Finish(const Waiting& waiting);

 private:
  void Stop();

  std::unique_ptr<EditorFillQueue> queue_;
};

}  // namespace vyx
