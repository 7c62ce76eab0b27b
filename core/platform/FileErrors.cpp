#include "FileErrors.h"

#include "Exception.h"
#include "PathText.h"

namespace vyx {

std::string FullPathName(const std::filesystem::path& path) {
  if (path.empty()) {
    return {};
  }
  return ShownPath(AbsolutePath(path));
}

std::string TrimErrorText(std::string text) {
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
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

}  // namespace vyx
