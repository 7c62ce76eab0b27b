// File access on Windows, through CreateFileW on UTF-16 paths. Windows has share modes, so the
// promises about other programs are kept by the system itself: Load lets others read but not
// write, and Save holds the target without any sharing from the first check to the replace.

#include <windows.h>

#include <algorithm>
#include <string>

#include "DecimalText.h"
#include "FileAccess.h"
#include "PathText.h"
#include "Utf8.h"

namespace vyx {
namespace {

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

// The path as the file functions take it: absolute, and in the \\?\ form once it is too long for
// the plain one. Device names come back as \\.\CON and the like and stay so.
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

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  FileIdentity identity;
  identity.volume = info.dwVolumeSerialNumber;
  identity.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  identity.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  identity.modified =
      static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                info.ftLastWriteTime.dwLowDateTime);
  return identity;
}

bool InformationOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileInformationByHandle(handle, &info) != 0;
}

// Marks an open file to be removed when its last handle closes, or takes the mark back. A file
// so marked disappears also when the program is killed, and nobody else can open it meanwhile.
bool MarkForRemoval(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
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

// Up to room bytes; 0 at the end of the file. Throws EReadError.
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

// Copies everything of from (from its start) over to (from its start, cut to that length).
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

// The attributes that a new file may be created with, taken from the file it replaces.
DWORD AttributesToKeep(DWORD attributes) {
  const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

// A new file in folder with a short random name, opened without sharing. Throws EFCreateError
// naming shownPath.
OwnedHandle CreateBeside(const std::wstring& folder, const std::filesystem::path& shownPath,
                         DWORD attributes, std::wstring& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = TemporaryFileName();
    name = folder + L"\\" + std::wstring(candidate.begin(), candidate.end());
    OwnedHandle handle(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                     nullptr, CREATE_NEW, attributes, nullptr));
    if (handle) {
      return handle;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      ThrowCreateError(shownPath, static_cast<int>(error));
    }
  }
  ThrowCreateError(shownPath, ERROR_FILE_EXISTS);
}

}  // namespace

struct InputFile::Handle {
  OwnedHandle file;
};

InputFile::InputFile(const std::filesystem::path& path) : handle_(std::make_unique<Handle>()) {
  // Others may read along, but nobody may write while the file is read; a file that someone
  // already has open for writing cannot be opened this way at all.
  handle_->file =
      OwnedHandle(::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!handle_->file) {
    ThrowOpenError(path, static_cast<int>(::GetLastError()));
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(handle_->file.Get()) != FILE_TYPE_DISK ||
      !InformationOf(handle_->file.Get(), info)) {
    ThrowNotAFileOpenError(path);
  }
  identity_ = IdentityOf(info);
}

InputFile::~InputFile() = default;

FileBytes InputFile::ReadAll() {
  const HANDLE file = handle_->file.Get();
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) {
    throw EReadError();
  }
  return ReadWhole(static_cast<std::size_t>(size.QuadPart > 0 ? size.QuadPart : 0),
                   [file](char* into, std::size_t room) { return vyx::ReadSome(file, into, room); });
}

void InputFile::Rewind() {
  if (!vyx::Rewind(handle_->file.Get())) {
    throw EReadError();
  }
}

std::size_t InputFile::ReadSome(char* into, std::size_t room) {
  return vyx::ReadSome(handle_->file.Get(), into, room);
}

struct ReplacementFile::Handle {
  ~Handle() {
    // A temporary file still marked for removal goes with its handle; one whose mark was taken
    // back for the rename is removed by name.
    const bool unmarked = temporaryUnmarked;
    temporary.Close();
    if (unmarked && !committed) {
      ::DeleteFileW(temporaryName.c_str());
    }
    if (!backupName.empty()) {
      ::DeleteFileW(backupName.c_str());
    }
  }
  std::filesystem::path shownPath;
  std::wstring target;  // in the form the file functions take
  std::optional<FileIdentity> expected;
  OwnedHandle existing;  // the old file, held without sharing until it is replaced
  BY_HANDLE_FILE_INFORMATION existingInfo{};
  OwnedHandle temporary;
  std::wstring temporaryName;
  bool temporaryUnmarked = false;
  std::wstring backupName;
  bool committed = false;
};

ReplacementFile::ReplacementFile(const std::filesystem::path& path,
                                 std::optional<FileIdentity> expected)
    : handle_(std::make_unique<Handle>()) {
  Handle& file = *handle_;
  file.shownPath = path;
  file.target = SystemPath(path);
  file.expected = expected;

  // No sharing: a file that another program has open cannot be saved over, and once this
  // succeeds no other program can open it until it is replaced. A folder and a file with the
  // read-only attribute fail here too, with the system's own reason.
  file.existing = OwnedHandle(::CreateFileW(file.target.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (file.existing) {
    if (::GetFileType(file.existing.Get()) != FILE_TYPE_DISK ||
        !InformationOf(file.existing.Get(), file.existingInfo)) {
      ThrowCreateError(path, ERROR_INVALID_PARAMETER);
    }
    if (expected && IdentityOf(file.existingInfo) != *expected) {
      throw EFileChanged(path);
    }
    attributes = AttributesToKeep(file.existingInfo.dwFileAttributes);
  } else {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {
      ThrowCreateError(path, static_cast<int>(error));
    }
    file.existing = OwnedHandle();
    if (expected) {
      throw EFileChanged(path);
    }
  }
  file.temporary = CreateBeside(FolderOf(file.target), path, attributes, file.temporaryName);
  MarkForRemoval(file.temporary.Get(), true);
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(std::string_view bytes) {
  WriteAll(handle_->temporary.Get(), bytes);
}

FileIdentity ReplacementFile::Commit() {
  Handle& file = *handle_;
  if (!::FlushFileBuffers(file.temporary.Get())) {
    throw EWriteError();
  }
  if (file.existing && file.existingInfo.nNumberOfLinks > 1) {
    // Replacing the file would give only this one of its names the new content. Rewrite it in
    // place instead, with its old bytes kept in a backup until the new ones are on the disk.
    OwnedHandle backup =
        CreateBeside(FolderOf(file.target), file.shownPath, FILE_ATTRIBUTE_NORMAL, file.backupName);
    CopyContent(file.existing.Get(), backup.Get());
    try {
      CopyContent(file.temporary.Get(), file.existing.Get());
    } catch (const Exception&) {
      CopyContent(backup.Get(), file.existing.Get());
      throw;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = InformationOf(file.existing.Get(), info);
    backup.Close();
    ::DeleteFileW(file.backupName.c_str());
    file.backupName.clear();
    file.committed = true;
    if (known) {
      return IdentityOf(info);
    }
    return CurrentIdentity(file.shownPath).value_or(FileIdentity{});
  }

  // The rename needs the temporary file to stay; from here on only the name removes it.
  if (!MarkForRemoval(file.temporary.Get(), false)) {
    throw EWriteError();
  }
  file.temporaryUnmarked = true;
  if (!file.temporary.Close()) {
    throw EWriteError();
  }
  if (file.existing) {
    // ReplaceFileW keeps the old file's attributes, security and creation time; it has to open
    // the old file itself, so this program's own hold ends just before.
    file.existing.Close();
    if (!::ReplaceFileW(file.target.c_str(), file.temporaryName.c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
      ThrowCreateError(file.shownPath, static_cast<int>(::GetLastError()));
    }
  } else if (!::MoveFileExW(file.temporaryName.c_str(), file.target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowCreateError(file.shownPath, static_cast<int>(::GetLastError()));
  }
  file.committed = true;
  return CurrentIdentity(file.shownPath).value_or(FileIdentity{});
}

std::optional<FileIdentity> CurrentIdentity(const std::filesystem::path& path) {
  // Asking needs no access to the content, so it works also while others hold the file.
  OwnedHandle file(::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file || !InformationOf(file.Get(), info)) {
    return std::nullopt;
  }
  return IdentityOf(info);
}

[[noreturn]] void ThrowNotAFileOpenError(const std::filesystem::path& path) {
  ThrowOpenError(path, ERROR_INVALID_PARAMETER);
}

// Windows removes a temporary file marked for removal when the process ends, however it ends.
void RemoveUnfinishedSavesOnInterrupt() {}
void UseNamedTemporaryFiles(bool) {}

std::string FullPathName(const std::filesystem::path& path) {
  if (path.empty()) {
    return {};
  }
  const std::wstring full = FullPath(path.native());
  return PathText(full.empty() ? path : std::filesystem::path(full));
}

std::string SystemErrorText(int errorCode) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(errorCode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8;
  if (length != 0 && text != nullptr) {
    AppendUtf8(std::u16string(text, text + length), utf8);
  }
  ::LocalFree(text);
  if (utf8.empty()) {
    utf8 = "System error " + DecimalText(errorCode);
  }
  return TrimErrorText(std::move(utf8));
}

}  // namespace vyx
