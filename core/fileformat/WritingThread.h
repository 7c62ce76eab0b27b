#pragma once

#include <memory>
#include <string_view>

#include "ReplacementFile.h"

namespace vyx {

struct WritingQueue;

// Writes the pieces handed to it into a file on a thread of its own, one piece behind the
// caller: making the next piece and writing the last one take their time side by side.
class WritingThread {
 public:
  explicit WritingThread(ReplacementFile& file);
  // Waits for the piece being written. Whatever happened to it no longer matters: a file not
  // finished is thrown away.
  ~WritingThread();
  WritingThread(const WritingThread&) = delete;
  WritingThread& operator=(const WritingThread&) = delete;

  // Waits until the piece handed over before is written, then hands this one over. Its bytes
  // must stay as they are until the next call of Write or Finish returns. Throws the failure
  // (EWriteError) of a piece handed over before; then nothing more is written.
  void Write(std::string_view bytes);
  // Waits until all pieces are written. Throws as Write.
  void Finish();

 private:
  std::unique_ptr<WritingQueue> queue_;
};

}  // namespace vyx
