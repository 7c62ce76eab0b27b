#include "InputFile.h"

#include "FileErrors.h"

namespace vyx {

EChangedWhileReading::EChangedWhileReading(const std::filesystem::path& path)
    : EReadError(FullPathName(path) + " changed while it was being read.") {}

FileIdentity InputFile::LoadedIdentity() const {
  FileIdentity loaded = identity_;
  if (hashing_ && hashedToEnd_) {
    loaded.contentHash = hash_.Value();
  }
  return loaded;
}

void InputFile::StartHashing() {
  hashing_ = HasWholeSecondTimes(identity_);
  hashedToEnd_ = false;
  hash_ = ContentHash();
}

std::size_t InputFile::Hashed(const char* into, std::size_t got) {
  if (hashing_) {
    if (got == 0) {
      hashedToEnd_ = true;
    } else {
      hash_.Add(std::string_view(into, got));
    }
  }
  return got;
}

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
