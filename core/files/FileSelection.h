#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vyx {

// A file that a run works on.
struct SelectedFile {
  std::filesystem::path path;  // as the run opens it: the path given, or a folder given and below
  // Its place below the folder it was found in, which is its place in an output folder; for a
  // file given by itself, its name.
  std::filesystem::path relative;
};

// The files of a run, from paths given by the user. A file given is taken as it is. A folder
// is walked to every depth (links to folders are not followed) for the files whose path below
// it, with "/" between names, matches one of the patterns (see PathPattern); they come in path
// order, so that a run repeats exactly. A file reached twice (named twice, or both by itself and
// in a folder given) is taken once, where it comes first. Throws EFOpenError for a path that does
// not exist and for a folder that cannot be read: a run must not pass over files silently.
std::vector<SelectedFile> SelectFiles(std::span<const std::filesystem::path> paths,
                                      std::span<const std::string> patterns);

// A command-line argument whose names hold "*" or "?", expanded as a shell would: every file or
// folder whose path matches, in path order, or the argument itself when nothing matches (so that
// opening it names it in the failure). An argument without wildcards is itself.
std::vector<std::filesystem::path> ExpandWildcards(const std::filesystem::path& argument);

}  // namespace vyx
