/*
 * Writes by length, so NUL bytes in the text are kept.
 */
#include "BatchOutput.h"

namespace vyx {

void StreamOutput::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream_);
}

void StreamOutput::Flush() {
  std::fflush(stream_);
}

}  // namespace vyx
