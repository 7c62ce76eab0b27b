#pragma once

#include <string>

#include "FileErrors.h"

namespace vyx::testing {

// The system's reason for a file that does not exist, as messages end with it. Windows' own text
// differs between versions and from Wine's, so there it is asked of the system.
inline std::string NoSuchFileReason() {
#ifdef _WIN32
  constexpr int kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
  return SystemErrorText(kFileNotFound);
#else
  return "No such file or directory";
#endif
}

}  // namespace vyx::testing
