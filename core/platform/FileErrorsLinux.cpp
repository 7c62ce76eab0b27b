#include <system_error>

#include "FileErrors.h"

namespace vyx {

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
  if (path.empty()) {
    return {};
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) {
    absolute = path;
  }
  return absolute.lexically_normal();
}

std::string SystemErrorText(int errorCode) {
  return TrimErrorText(std::generic_category().message(errorCode));
}

}  // namespace vyx
