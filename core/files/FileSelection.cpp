#include "FileSelection.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "FileErrors.h"
#include "FileIdentity.h"
#include "FolderListing.h"
#include "PathPattern.h"
#include "PathText.h"

namespace vyx {
namespace {

namespace fs = std::filesystem;

std::vector<FolderEntry> SortedEntries(const fs::path& folder) {
  std::vector<FolderEntry> entries = ListFolder(folder);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

std::string RelativeText(const fs::path& relative) {
  std::string text;
  for (const fs::path& name : relative) {
    if (!text.empty()) {
      text += '/';
    }
    text += PathText(name);
  }
  return text;
}

class Walk {
 public:
  Walk(std::span<const std::string> patterns, std::vector<SelectedFile>& files) : files_(files) {
    for (const std::string& pattern : patterns) {
      patterns_.emplace_back(pattern);
    }
  }

  void Add(const fs::path& path, const fs::path& relative) {
    // Two names of one file, through links or dots, are one file; a file that cannot be asked
    // is taken, and fails when it is read.
    if (const std::optional<FileIdentity> identity = CurrentIdentity(path)) {
      if (!seen_.insert({identity->volume, identity->file}).second) {
        return;
      }
    }
    files_.push_back({path, relative});
  }

  // Depth first with each folder's names in order, which is path order.
  void Folder(const fs::path& folder, const fs::path& relative) {
    for (const FolderEntry& entry : SortedEntries(folder)) {
      const fs::path below = relative / entry.name;
      if (entry.kind == EntryKind::Folder) {
        Folder(folder / entry.name, below);
      } else if (entry.kind == EntryKind::File && Matches(RelativeText(below))) {
        Add(folder / entry.name, below);
      }
    }
  }

 private:
  bool Matches(const std::string& relative) const {
    return std::any_of(patterns_.begin(), patterns_.end(),
                       [&](const PathPattern& pattern) { return pattern.Matches(relative); });
  }

  std::vector<PathPattern> patterns_;
  std::vector<SelectedFile>& files_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen_;
};

}  // namespace

std::vector<SelectedFile> SelectFiles(std::span<const fs::path> paths,
                                      std::span<const std::string> patterns) {
  std::vector<SelectedFile> files;
  Walk walk(patterns, files);
  for (const fs::path& path : paths) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
      walk.Folder(path, fs::path());
    } else if (fs::exists(status)) {
      walk.Add(path, path.filename());
    } else {
      ThrowOpenError(path, error ? error.value() : ENOENT);
    }
  }
  return files;
}

std::vector<fs::path> ExpandWildcards(const fs::path& argument) {
  // The names up to the first with a wildcard are a folder to start from; the rest, a pattern.
  fs::path base;
  std::string pattern;
  std::size_t depth = 0;
  for (const fs::path& name : argument) {
    const std::string text = PathText(name);
    if (pattern.empty() && !HoldsWildcard(text)) {
      base /= name;
      continue;
    }
    if (text.empty() || text == "/" || text == "\\") {
      continue;
    }
    pattern += pattern.empty() ? text : "/" + text;
    ++depth;
  }
  if (pattern.empty() || PathPattern::Problem(pattern)) {
    return {argument};
  }
  const PathPattern matcher(pattern);
  std::vector<fs::path> matches;
  // Only as deep as the pattern has names: a shell's wildcard stays within one name.
  const auto visit = [&](const auto& self, const fs::path& folder, const fs::path& relative,
                         std::size_t level) -> void {
    std::vector<FolderEntry> entries;
    try {
      entries = SortedEntries(folder.empty() ? fs::path(".") : folder);
    } catch (const EFOpenError&) {
      return;  // a folder that cannot be read holds no match, as for a shell
    }
    for (const FolderEntry& entry : entries) {
      const fs::path below = relative / entry.name;
      if (level + 1 == depth) {
        if (entry.kind != EntryKind::Other && matcher.Matches(RelativeText(below))) {
          matches.push_back(base / below);
        }
      } else if (entry.kind == EntryKind::Folder) {
        self(self, folder / entry.name, below, level + 1);
      }
    }
  };
  visit(visit, base, fs::path(), 0);
  if (matches.empty()) {
    return {argument};
  }
  return matches;
}

}  // namespace vyx
