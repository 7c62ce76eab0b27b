#pragma once

// What the Linux halves of file access share.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "FileIdentity.h"

namespace vyx::linux_files {

inline void CloseQuietly(int& descriptor) {
  if (descriptor >= 0) {
    ::close(descriptor);
    descriptor = -1;
  }
}

FileIdentity IdentityOf(const struct stat& status);

// The ContentHash of everything in the open file, read from its first byte (pread, so the
// descriptor's position stays); nothing when a read fails.
std::optional<std::uint64_t> ContentHashOf(int descriptor);

}  // namespace vyx::linux_files
