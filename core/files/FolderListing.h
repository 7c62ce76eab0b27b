#pragma once

// Walking folders and comparing file names, where the systems differ: links, case, and who
// expands wildcards on a command line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vyx {

enum class EntryKind {
  File,    // a regular file, or a link to one
  Folder,  // a folder itself, never a link to one
  Other,   // a link to a folder (Windows: also a junction), a device, a pipe, a broken link
};

struct FolderEntry {
  std::filesystem::path name;
  EntryKind kind = EntryKind::Other;
};

// The entries of a folder, in no particular order, without "." and "..". Links to folders are
// not followed, so that a walk never leaves the folder it was given or runs in a circle. Throws
// EFOpenError "Cannot open folder "<full path>". <reason>".
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);

// Whether the system takes two file names that differ only in case for the same (Windows), and
// a name in UTF-8 folded the way it compares them; elsewhere the name itself.
bool FileNamesIgnoreCase();
std::string FoldedNameCase(std::string_view name);

// Whether a program must expand "*" and "?" in its file arguments itself: on Windows the
// command interpreter leaves them to the program, elsewhere the shell has done it.
bool ExpandsWildcardArguments();

}  // namespace vyx
