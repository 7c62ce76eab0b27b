#include "FileRightsLinux.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace vyx::linux_files {
namespace {

// The flags that describe the file rather than where its blocks lie. Immutable and append-only
// are not among them: a file with either could not have been opened to be saved.
constexpr int kCarriedFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                              FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL |
                              FS_NOCOW_FL | FS_DAX_FL | FS_PROJINHERIT_FL;

// The names of the file's extended attributes: none on a file system without them; nothing when
// they cannot be listed.
std::optional<std::vector<std::string>> AttributeNames(int descriptor) {
  for (;;) {
    const ssize_t size = ::flistxattr(descriptor, nullptr, 0);
    if (size < 0) {
      return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    }
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(descriptor, list.data(), list.size());
    if (got < 0 && errno == ERANGE) {
      continue;  // one was added meanwhile
    }
    if (got < 0) {
      return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      const std::size_t end = list.find('\0', at);
      names.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    return names;
  }
}

std::optional<std::string> AttributeValue(int descriptor, const std::string& name) {
  for (;;) {
    const ssize_t size = ::fgetxattr(descriptor, name.c_str(), nullptr, 0);
    if (size < 0) {
      return std::nullopt;
    }
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(descriptor, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) {
      continue;
    }
    if (got < 0) {
      return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(got));
    return value;
  }
}

// Afterwards `to` has exactly the attributes of `from`, with the same values: an access list the
// new file took from its folder's default goes, since the old file did not have it.
bool CopyAttributes(int from, int to) {
  const std::optional<std::vector<std::string>> names = AttributeNames(from);
  const std::optional<std::vector<std::string>> present = AttributeNames(to);
  if (!names || !present) {
    return false;
  }
  for (const std::string& name : *present) {
    if (std::find(names->begin(), names->end(), name) == names->end() &&
        ::fremovexattr(to, name.c_str()) != 0) {
      return false;
    }
  }
  for (const std::string& name : *names) {
    const std::optional<std::string> value = AttributeValue(from, name);
    if (!value) {
      return false;
    }
    if (AttributeValue(to, name) != value &&
        ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
      return false;
    }
  }
  return true;
}

bool CopyFlags(int from, int to) {
  int old = 0;
  if (::ioctl(from, FS_IOC_GETFLAGS, &old) != 0) {
    // A file system without such flags: nothing to carry.
    return errno == ENOTTY || errno == ENOTSUP || errno == EINVAL;
  }
  int now = 0;
  if (::ioctl(to, FS_IOC_GETFLAGS, &now) != 0) {
    return false;
  }
  if (((old ^ now) & kCarriedFlags) == 0) {
    return true;
  }
  int wanted = (now & ~kCarriedFlags) | (old & kCarriedFlags);
  return ::ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0 && ::ioctl(to, FS_IOC_GETFLAGS, &now) == 0 &&
         ((old ^ now) & kCarriedFlags) == 0;
}

}  // namespace

bool CopyRights(int from, int to, const struct stat& old) {
  struct stat now;
  if (::fstat(to, &now) != 0) {
    return false;
  }
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(to, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // After the owner: a change of owner takes the set-user-ID and set-group-ID bits away.
  return CopyAttributes(from, to) && CopyFlags(from, to) && ::fchmod(to, old.st_mode & 07777) == 0;
}

}  // namespace vyx::linux_files
