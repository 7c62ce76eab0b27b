#pragma once

// What the Linux halves of file access share.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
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

// The file that a save must replace: a symbolic link (or a chain of them) is followed, so that
// the link itself stays and keeps pointing to the new content.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// The folder that holds the file: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

// Makes the folder's entries durable: a name made, changed or removed survives a crash.
void SyncFolder(const std::filesystem::path& folder);

// Gives the file a new name unless that name is taken: false, with errno EEXIST, when it is, and
// with the system's error on any other failure. Also where the file system cannot rename so.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies all bytes of one open file over the start of another, from the first byte, cuts that
// one to the same length and flushes it to the disk. False on any failure.
bool CopyContent(int from, int to);

// The ContentHash of everything in the open file, read from its first byte (pread, so the
// descriptor's position stays); nothing when a read fails.
std::optional<std::uint64_t> ContentHashOf(int descriptor);

}  // namespace vyx::linux_files
