#include "InputFile.h"

namespace vyx {

FileBytes ReadWhole(std::size_t sizeHint,
                    const std::function<std::size_t(char* into, std::size_t room)>& readSome) {
  FileBytes bytes(sizeHint, '\0');
  std::size_t filled = 0;
  while (filled < sizeHint) {
    const std::size_t got = readSome(bytes.data() + filled, sizeHint - filled);
    if (got == 0) {
      break;
    }
    filled += got;
  }
  bytes.resize(filled);
  if (filled == sizeHint) {
    AppendRest(bytes, readSome);
  }
  return bytes;
}

void AppendRest(FileBytes& bytes,
                const std::function<std::size_t(char* into, std::size_t room)>& readSome) {
  char more[65536];
  while (const std::size_t got = readSome(more, sizeof more)) {
    bytes.append(more, got);
  }
}

}  // namespace vyx
