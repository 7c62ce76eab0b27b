// Saving a file on Windows, through CreateFileW on UTF-16 paths. Windows has share modes, so the
// promises about other programs are kept by the system itself: the target is held without any
// sharing from the first check to the replace.

#include <string>

#include "ContentHash.h"
#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemWindows.h"
#include "ReplacementFile.h"

namespace vyx {
namespace {

using namespace windows_files;

std::wstring FolderOf(const std::wstring& systemPath) {
  const std::size_t last = systemPath.find_last_of(L'\\');
  return last == std::wstring::npos ? std::wstring(L".") : systemPath.substr(0, last);
}

// Marks an open file to be removed when its last handle closes, or takes the mark back. A file
// so marked disappears also when the program is killed, and nobody else can open it meanwhile.
bool MarkForRemoval(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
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
  FileInformation existingInfo;
  OwnedHandle temporary;
  std::wstring temporaryName;
  bool temporaryUnmarked = false;
  std::wstring backupName;
  bool committed = false;
  // Where the new file's times are whole seconds, its identity needs the content's hash.
  bool hashing = false;
  ContentHash writtenHash;

  FileIdentity WrittenIdentity(std::optional<FileIdentity> identity) const {
    FileIdentity written = identity.value_or(FileIdentity{});
    if (hashing) {
      written.contentHash = writtenHash.Value();
    }
    return written;
  }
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
    if (expected &&
        (IdentityOf(file.existingInfo) != *expected ||
         (expected->contentHash && ContentHashOf(file.existing.Get()) != expected->contentHash))) {
      throw EFileChanged(path);
    }
    attributes = AttributesToKeep(file.existingInfo.byHandle.dwFileAttributes);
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
  FileInformation created;
  file.hashing =
      !InformationOf(file.temporary.Get(), created) || HasWholeSecondTimes(IdentityOf(created));
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(std::string_view bytes) {
  if (handle_->hashing) {
    handle_->writtenHash.Add(bytes);
  }
  WriteAll(handle_->temporary.Get(), bytes);
}

FileIdentity ReplacementFile::Commit() {
  Handle& file = *handle_;
  if (!::FlushFileBuffers(file.temporary.Get())) {
    throw EWriteError();
  }
  if (file.existing && file.existingInfo.byHandle.nNumberOfLinks > 1) {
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
    FileInformation info;
    const bool known = InformationOf(file.existing.Get(), info);
    backup.Close();
    ::DeleteFileW(file.backupName.c_str());
    file.backupName.clear();
    file.committed = true;
    return file.WrittenIdentity(known ? IdentityOf(info) : CurrentIdentity(file.shownPath));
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
  return file.WrittenIdentity(CurrentIdentity(file.shownPath));
}

// Windows removes a temporary file marked for removal when the process ends, however it ends.
void RemoveUnfinishedSavesOnInterrupt() {}
void UseNamedTemporaryFiles(bool) {}

}  // namespace vyx
