/*
 * Holds the system-independent half of file access: the check for outside changes, temporary
 * names, error messages and whole-file reading. Each system's half supplies the identity, path and
 * error-text calls used here and passes its own read in as readSome. Only the name generator keeps
 * state between calls, a seed and an atomic counter.
 */
#include "FileAccess.h"

#include <atomic>
#include <random>

namespace vyx {

EFileChanged::EFileChanged(const std::filesystem::path& path)
    : EStreamError(ChangedByAnotherProgramText(path)) {}

std::string ChangedByAnotherProgramText(const std::filesystem::path& path) {
  return FullPathName(path) + " was changed by another program since it was loaded.";
}

void CheckUnchanged(const std::filesystem::path& path,
                    const std::optional<FileIdentity>& expected) {
  // A missing file yields an empty optional, which differs from any expected identity and so
  // throws too.
  if (expected && CurrentIdentity(path) != expected) {
    throw EFileChanged(path);
  }
}

std::string TemporaryFileName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long seed = [] {
    std::random_device device;
    return (static_cast<unsigned long long>(device()) << 32) ^ device();
  }();
  unsigned long long mixed = (seed + counter++) * 0x9E3779B97F4A7C15ULL;
  // Brings high bits down, since the letters are taken from the low end. Names can still repeat,
  // so creation must tolerate an existing one.
  mixed ^= mixed >> 29;
  std::string name = ".vyx";
  for (int i = 0; i < 8; ++i) {
    name += "abcdefghijklmnopqrstuvwxyz0123456789"[mixed % 36];
    mixed /= 36;
  }
  return name;
}

std::string TrimErrorText(std::string text) {
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
    // Unsigned, so that bytes of multi-byte UTF-8 characters count as above a blank and stay.
    if (last > ' ' && last != '.' && last != 0x7F) {
      break;
    }
    text.pop_back();
  }
  return text;
}

void ThrowOpenError(const std::filesystem::path& path, int errorCode) {
  throw EFOpenError("Cannot open file \"" + FullPathName(path) + "\". " +
                    SystemErrorText(errorCode));
}

void ThrowCreateError(const std::filesystem::path& path, int errorCode) {
  throw EFCreateError("Cannot create file \"" + FullPathName(path) + "\". " +
                      SystemErrorText(errorCode));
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
  // A short block means the end was already seen; a full one, or a hint of 0, proves nothing, so
  // reading goes on.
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
