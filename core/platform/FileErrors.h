#pragma once

#include <filesystem>
#include <string>

namespace vyx {

// The path made absolute against the current folder, with its . and .. steps resolved; links
// are not followed. (Supplied by each system's half.)
std::filesystem::path AbsolutePath(const std::filesystem::path& path);

// The path as messages show it: AbsolutePath as text, with control characters escaped
// (ShownPath), so that a name holding a line break cannot split a message.
std::string FullPathName(const std::filesystem::path& path);

// The system's text for an error, without trailing blanks, control characters and full stops.
// (Supplied by each system's half.)
std::string SystemErrorText(int errorCode);

// For the texts above: what is left when trailing blanks, control characters and full stops
// are cut off.
std::string TrimErrorText(std::string text);

// EFOpenError "Cannot open file "<full path>". <reason>" and EFCreateError "Cannot create file
// "<full path>". <reason>", with the system's reason for the error code.
[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int errorCode);
[[noreturn]] void ThrowCreateError(const std::filesystem::path& path, int errorCode);

}  // namespace vyx
