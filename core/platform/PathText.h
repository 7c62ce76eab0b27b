#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vyx {

// A path as UTF-8 text, for messages and output. On Windows a path is UTF-16 and its string()
// is in the ANSI code page, which cannot show every name; a lone surrogate in a Windows name
// becomes U+FFFD. On POSIX a name is bytes, kept as they are.
std::string PathText(const std::filesystem::path& path);

// PathText with control characters escaped (EscapedText): how messages and listings show a
// path, on one line whatever its name holds.
std::string ShownPath(const std::filesystem::path& path);

// The other way: a path from UTF-8 text such as a command-line argument or a settings value.
std::filesystem::path PathFromText(std::string_view text);

}  // namespace vyx
