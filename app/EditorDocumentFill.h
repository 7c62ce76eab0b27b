#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "EditorCalls.h"

namespace vyx {

struct EditorFillQueue;

// A new document for the editor, filled through the component's loader on a thread of its own
// while the window's thread reads and checks the file: the component's own pass over the text,
// which makes its lines, is the larger part of a load. The document shown stays as it is until
// Finish, so a load that fails leaves it untouched.
class EditorDocumentFill {
 public:
  // Told now and then while the window's thread waits for the filling thread.
  using Waiting = std::function<void()>;

  // room: at least the bytes the text will take; the component sizes its buffers for them at
  // once. Throws std::bad_alloc where it cannot.
  EditorDocumentFill(const EditorCalls& editor, std::size_t room);
  // A fill not finished is dropped with its document.
  ~EditorDocumentFill();
  EditorDocumentFill(const EditorDocumentFill&) = delete;
  EditorDocumentFill& operator=(const EditorDocumentFill&) = delete;

  // Hands text over, to follow what came before. Waits while the filling thread is behind.
  void Add(std::string text, const Waiting& waiting);

  // Waits until all text is in, then hands over the new document with one reference to it, to
  // be shown (TUSynMemo::ShowDocument). Throws std::bad_alloc where the component could not take
  // the text.
  void* Finish(const Waiting& waiting);

 private:
  EditorCalls editor_;
  std::shared_ptr<EditorFillQueue> queue_;
};

}  // namespace vyx
