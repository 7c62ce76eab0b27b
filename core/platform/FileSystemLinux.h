#pragma once

// What the Linux halves of file access share.

#include <sys/stat.h>
#include <unistd.h>

#include "FileIdentity.h"

namespace vyx::linux_files {

inline void CloseQuietly(int& descriptor) {
  if (descriptor >= 0) {
    ::close(descriptor);
    descriptor = -1;
  }
}

FileIdentity IdentityOf(const struct stat& status);

}  // namespace vyx::linux_files
