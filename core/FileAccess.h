#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "LargeAllocator.h"

namespace vyx {

// A file opened to be read whole. While it is open others may read it but not write it, where
// the system lets a program ask for that. Throws EFOpenError when the file cannot be opened.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Every byte from the first to the last, in one piece. Throws EReadError.
  FileBytes ReadAll();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// Writes a file's new content beside it and puts it in the file's place only when every byte is
// on the disk, so that a failure part-way (a full disk, a device error) leaves the old file whole.
// The old file's permissions are kept; a symbolic link keeps pointing to the replaced file.
class ReplacementFile {
 public:
  // Throws EFCreateError, before anything is touched, when the file cannot be written: a
  // read-only file, a folder, a missing folder, no rights.
  explicit ReplacementFile(const std::filesystem::path& path);
  // Without Commit the new content is thrown away and the old file stays as it was.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void Write(std::string_view bytes);  // throws EWriteError
  void Commit();                       // throws EWriteError or EFCreateError

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// The path as messages show it: made absolute against the current folder, with its . and ..
// steps resolved; links are not followed.
std::string FullPathName(const std::filesystem::path& path);

// The system's text for an error, without trailing blanks, control characters and full stops.
std::string SystemErrorText(int errorCode);

// For the texts above: what is left when trailing blanks, control characters and full stops
// are cut off.
std::string TrimErrorText(std::string text);

[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int errorCode);
[[noreturn]] void ThrowCreateError(const std::filesystem::path& path, int errorCode);

}  // namespace vyx
