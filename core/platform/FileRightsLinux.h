#pragma once

// Giving a new file everything of an old one's rights on Linux, so that it can take the old
// one's place without widening or narrowing who may do what with it.

#include <sys/stat.h>

namespace vyx::linux_files {

// Gives the file open as `to` what the file open as `from` (whose status is `old`) has: owner
// and group, every extended attribute (the POSIX access list is one, system.posix_acl_access;
// user.* attributes and security labels are others) and no other, the file flags a user sets
// with chattr (no-dump, no-atime, no-copy-on-write, ...), then the permission bits. False when
// any part cannot be given, as when this user may not give a file to another owner; the new
// file must then not take the old one's place.
bool CopyRights(int from, int to, const struct stat& old);

}  // namespace vyx::linux_files
