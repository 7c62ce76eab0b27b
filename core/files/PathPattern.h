#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx {

// A pattern of paths below a folder, written with "/" between folder names: "**" as a whole
// name stands for any number of folders (none included), "*" for any characters within one
// name, "?" for one character. "**/*.vyx" takes every .vyx file at any depth; "units/*.vyx"
// only those right in units. Names are compared as UTF-8, without regard to case where the
// system's file names are so (Windows).
class PathPattern {
 public:
  // The pattern must have no Problem.
  explicit PathPattern(std::string_view pattern);

  // For a path below the folder, in UTF-8 with "/" between names.
  bool Matches(std::string_view relativePath) const;

  // What is wrong with a pattern, for the user; nothing when it can be used.
  static std::optional<std::string> Problem(std::string_view pattern);

 private:
  std::vector<std::string> names_;
};

// Whether the text holds "*" or "?", so that it is a pattern rather than a plain name.
bool HoldsWildcard(std::string_view text);

}  // namespace vyx
