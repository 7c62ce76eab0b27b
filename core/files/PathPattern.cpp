#include "PathPattern.h"

#include "FolderListing.h"
#include "Utf8.h"

namespace vyx {
namespace {

constexpr std::string_view kAnyFolders = "**";

std::vector<std::string> SplitNames(std::string_view path) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (true) {
    const std::size_t slash = path.find('/', from);
    names.emplace_back(path.substr(from, slash - from));
    if (slash == std::string_view::npos) {
      return names;
    }
    from = slash + 1;
  }
}

// One character of a name: a whole UTF-8 sequence, or a single byte that is none (a Linux name
// is any bytes).
std::size_t CharacterLength(std::string_view text) {
  const std::size_t length = WellFormedSequenceLength(text);
  return length == 0 ? 1 : length;
}

// "*" and "?" within one name, by backtracking to the last "*": linear for patterns with one
// "*", and never worse than the product of the two lengths.
bool NameMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starAt = std::string_view::npos;
  std::size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharacterLength(name.substr(n));
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      resumeAt += CharacterLength(name.substr(resumeAt));
      n = resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

bool NamesMatch(const std::vector<std::string>& pattern, std::size_t p,
                const std::vector<std::string>& names, std::size_t n) {
  while (p < pattern.size()) {
    if (pattern[p] == kAnyFolders) {
      if (p + 1 == pattern.size()) {
        return n < names.size();  // everything below the folders matched so far
      }
      // The rest must match after some number of folders; the last name is never a folder.
      for (std::size_t skip = n; skip < names.size(); ++skip) {
        if (NamesMatch(pattern, p + 1, names, skip)) {
          return true;
        }
      }
      return false;
    }
    if (n == names.size() || !NameMatches(pattern[p], names[n])) {
      return false;
    }
    ++p;
    ++n;
  }
  return n == names.size();
}

}  // namespace

PathPattern::PathPattern(std::string_view pattern)
    : names_(SplitNames(FileNamesIgnoreCase() ? FoldedNameCase(pattern) : std::string(pattern))) {}

bool PathPattern::Matches(std::string_view relativePath) const {
  const std::vector<std::string> names =
      SplitNames(FileNamesIgnoreCase() ? FoldedNameCase(relativePath) : std::string(relativePath));
  return NamesMatch(names_, 0, names, 0);
}

std::optional<std::string> PathPattern::Problem(std::string_view pattern) {
  const std::string shown = "the files pattern \"" + std::string(pattern) + "\"";
  if (pattern.empty()) {
    return shown + " is empty";
  }
  if (pattern.find('\\') != std::string_view::npos) {
    return shown + " holds a \"\\\"; write \"/\" between folder names";
  }
  if (pattern.front() == '/' || (pattern.size() >= 2 && pattern[1] == ':')) {
    return shown + " is not relative: it names files below the folder the recipe runs on";
  }
  for (const std::string& name : SplitNames(pattern)) {
    if (name.empty()) {
      return shown + " has an empty folder name";
    }
    if (name == "." || name == "..") {
      return shown + " holds \"" + name + "\"; it names files below the folder the recipe runs on";
    }
  }
  return std::nullopt;
}

bool HoldsWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace vyx
