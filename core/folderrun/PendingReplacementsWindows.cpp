// Windows: each content is flushed on its own, and the replace writes the folder through.

#include "PendingReplacements.h"

namespace vyx {

void PendingReplacements::FlushContents(std::vector<Pending>& pending) {
  for (Pending& file : pending) {
    file.file->Flush();
  }
}

void PendingReplacements::FlushFolders(const std::vector<std::filesystem::path>&) {}

}  // namespace vyx
