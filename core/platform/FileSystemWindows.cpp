#include "FileSystemWindows.h"

#include <algorithm>

#include "ContentHash.h"
#include "Exception.h"

namespace vyx::windows_files {

std::wstring FullPath(const std::wstring& name) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) {
      return {};
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(length);  // the size needed, with the terminating null
  }
}

std::wstring SystemPath(const std::filesystem::path& path) {
  std::wstring full = FullPath(path.native());
  if (full.empty()) {
    return path.native();
  }
  if (full.size() < kLongestPlainPath || full.starts_with(L"\\\\?\\") ||
      full.starts_with(L"\\\\.\\")) {
    return full;
  }
  if (full.starts_with(L"\\\\")) {
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

std::wstring FolderOf(const std::wstring& systemPath) {
  const std::size_t last = systemPath.find_last_of(L'\\');
  return last == std::wstring::npos ? std::wstring(L".") : systemPath.substr(0, last);
}

void CopyContent(HANDLE from, HANDLE to) {
  if (!Rewind(from) || !Rewind(to)) {
    throw EWriteError();
  }
  std::string buffer(std::size_t{1} << 20, '\0');
  while (const std::size_t got = ReadSome(from, buffer.data(), buffer.size())) {
    WriteAll(to, std::string_view(buffer.data(), got));
  }
  if (!::SetEndOfFile(to) || !::FlushFileBuffers(to)) {
    throw EWriteError();
  }
}

FileIdentity IdentityOf(const FileInformation& info) {
  const BY_HANDLE_FILE_INFORMATION& byHandle = info.byHandle;
  FileIdentity identity;
  identity.volume = byHandle.dwVolumeSerialNumber;
  identity.file = (std::uint64_t{byHandle.nFileIndexHigh} << 32) | byHandle.nFileIndexLow;
  identity.size = (std::uint64_t{byHandle.nFileSizeHigh} << 32) | byHandle.nFileSizeLow;
  identity.modified =
      static_cast<std::int64_t>((std::uint64_t{byHandle.ftLastWriteTime.dwHighDateTime} << 32) |
                                byHandle.ftLastWriteTime.dwLowDateTime);
  identity.changed = info.basic.ChangeTime.QuadPart;
  return identity;
}

bool InformationOf(HANDLE handle, FileInformation& info) {
  return ::GetFileInformationByHandle(handle, &info.byHandle) != 0 &&
         ::GetFileInformationByHandleEx(handle, FileBasicInfo, &info.basic, sizeof info.basic) != 0;
}

std::optional<std::uint64_t> ContentHashOf(HANDLE handle) {
  if (!Rewind(handle)) {
    return std::nullopt;
  }
  std::string buffer(std::size_t{1} << 20, '\0');
  ContentHash hash;
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      return std::nullopt;
    }
    if (got == 0) {
      return hash.Value();
    }
    hash.Add(std::string_view(buffer.data(), got));
  }
}

void WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestTransfer));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
      throw EWriteError();
    }
    bytes.remove_prefix(written);
  }
}

std::size_t ReadSome(HANDLE handle, char* into, std::size_t room) {
  DWORD got = 0;
  const auto chunk = static_cast<DWORD>(std::min<std::size_t>(room, kLargestTransfer));
  if (!::ReadFile(handle, into, chunk, &got, nullptr)) {
    throw EReadError();
  }
  return got;
}

bool Rewind(HANDLE handle) {
  LARGE_INTEGER start{};
  return ::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) != 0;
}

}  // namespace vyx::windows_files
