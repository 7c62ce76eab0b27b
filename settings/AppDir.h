#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vyx {

// A file name as the system hands it out: UTF-16 on Windows; on POSIX the name's bytes, which
// need not be UTF-8 and so are kept as they are.
#ifdef _WIN32
using SystemFileName = std::u16string;
// A Windows folder name ends at a backslash, or at the colon of a drive ("C:x.exe").
inline constexpr std::u16string_view kDirectorySeparators = u"\\:";
#else
using SystemFileName = std::string;
inline constexpr std::string_view kDirectorySeparators = "/";
#endif

// The start-up step: works out the folder of the running executable, before the application
// object exists. Only the first call does the work; the folder stays the same for the whole run.
void InitApplicationDirectory();

// The folder of the running executable, ending with a separator ("/opt/kt5/", "C:\Tools\").
// Empty when the system cannot tell where the executable lies, so that no settings file is
// read from or written to a folder chosen by chance. Runs the start-up step if it has not run.
const std::filesystem::path& ApplicationDirectory();

// The running executable's full file name; empty when the system cannot tell. On Windows the
// first long-path prefix \\?\ is taken out (WithoutLongPathPrefix).
SystemFileName ModuleFileName();

// The folder part of a file name: everything up to and including the last of the separators
// (nothing when there is none), then the first separator unless it already ends with it.
// With u"\\:": "C:\Tools\x.exe" -> "C:\Tools\", "C:\x.exe" -> "C:\", "x.exe" -> "\".
// separators must not be empty.
std::u16string DirectoryPart(std::u16string_view fileName, std::u16string_view separators);
std::string DirectoryPart(std::string_view fileName, std::string_view separators);

// The name without the first occurrence of \\?\, wherever it stands; the rest is untouched.
std::u16string WithoutLongPathPrefix(std::u16string_view fileName);

}  // namespace vyx
