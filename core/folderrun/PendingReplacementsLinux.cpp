// Linux: the contents and the renames of a run are made durable one file system at a time.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "Exception.h"
#include "PendingReplacements.h"

namespace vyx {
namespace {

// syncfs once for each file system that holds one of the files. For the 2,967 changed files of
// the 3,000-file benchmark folder, the time before the first rename went from 3.2 s (an fsync
// of each file) to 1.25 s, and that of the renames from about 0.9 s to 0.25-0.6 s (a sync of
// the folder after each rename); single runs on a shared disk, see the README's figures.
void SyncFileSystemsOf(const std::vector<std::filesystem::path>& files) {
  // Many files share a folder: each folder is asked for its file system once.
  std::set<std::filesystem::path> folders;
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path folder = file.parent_path();
    folders.insert(folder.empty() ? std::filesystem::path(".") : folder);
  }
  std::set<dev_t> synced;
  for (const std::filesystem::path& folder : folders) {
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0 || !synced.insert(status.st_dev).second) {
      continue;
    }
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
      throw EWriteError();
    }
    // Since Linux 5.8 syncfs also reports a write-back error of any file on the file system.
    const int synced_ok = ::syncfs(descriptor);
    ::close(descriptor);
    if (synced_ok != 0) {
      throw EWriteError();
    }
  }
}

}  // namespace

void PendingReplacements::FlushContents(std::vector<Pending>& pending) {
  std::vector<std::filesystem::path> targets;
  targets.reserve(pending.size());
  for (const Pending& file : pending) {
    targets.push_back(file.target);
  }
  SyncFileSystemsOf(targets);
}

void PendingReplacements::FlushFolders(const std::vector<std::filesystem::path>& targets) {
  SyncFileSystemsOf(targets);
}

}  // namespace vyx
