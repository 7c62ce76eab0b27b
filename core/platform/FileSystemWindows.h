#pragma once

// What the Windows halves of file access share: handles, the paths the file functions take, and
// reading and writing through a handle.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "FileIdentity.h"

namespace vyx::windows_files {

constexpr DWORD kLargestTransfer = DWORD{1} << 30;
// CreateDirectoryW's limit, lower than MAX_PATH; above it the long form is needed.
constexpr std::size_t kLongestPlainPath = MAX_PATH - 12;

class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  OwnedHandle(OwnedHandle&& other) noexcept { std::swap(handle_, other.handle_); }
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  bool Close() {
    const bool closed = handle_ == INVALID_HANDLE_VALUE || ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The absolute form of a name, by the system's full-path rule; empty when it has none.
std::wstring FullPath(const std::wstring& name);

// The path as the file functions take it: absolute, and in the \\?\ form once it is too long for
// the plain one. Device names come back as \\.\CON and the like and stay so.
std::wstring SystemPath(const std::filesystem::path& path);

// What the system tells of an open file: links, attributes, index and times, and the change
// time, which only the newer call gives.
struct FileInformation {
  BY_HANDLE_FILE_INFORMATION byHandle{};
  FILE_BASIC_INFO basic{};
};

FileIdentity IdentityOf(const FileInformation& info);
bool InformationOf(HANDLE handle, FileInformation& info);

// The ContentHash of everything in the open file, read from its first byte; the handle's
// position is left at the end. Nothing when a read fails.
std::optional<std::uint64_t> ContentHashOf(HANDLE handle);

// The folder part of a path in the form the file functions take; "." for a bare name.
std::wstring FolderOf(const std::wstring& systemPath);

// Copies everything of from (from its start) over to (from its start, cut to that length) and
// flushes it to the disk. Throws EWriteError (or EReadError).
void CopyContent(HANDLE from, HANDLE to);

// Throws EWriteError when a write makes no progress.
void WriteAll(HANDLE handle, std::string_view bytes);
// Up to room bytes; 0 at the end of the file. Throws EReadError.
std::size_t ReadSome(HANDLE handle, char* into, std::size_t room);
bool Rewind(HANDLE handle);

}  // namespace vyx::windows_files
