#include <cstdio>

#include "CommandLineReply.h"

namespace vyx {

void ReplyToCommandLine(std::string_view text, bool failure, std::string_view) {
  std::FILE* stream = failure ? stderr : stdout;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace vyx
