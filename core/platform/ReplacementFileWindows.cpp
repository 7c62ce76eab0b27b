// Saving a file on Windows, through CreateFileW on UTF-16 paths. Windows has share modes, so the
// promises about other programs are kept by the system itself: the target is held without any
// sharing from the first check to the replace.

#include <string>

#include "ContentHash.h"
#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemWindows.h"
#include "InterruptedSave.h"
#include "ReplacementFile.h"

namespace vyx {
namespace {

using namespace windows_files;

// Marks an open file to be removed when its last handle closes, or takes the mark back. A file
// so marked disappears also when the program is killed, and nobody else can open it meanwhile.
bool MarkForRemoval(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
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
  }
  std::filesystem::path shownPath;
  std::wstring target;  // in the form the file functions take
  std::optional<FileIdentity> expected;
  OwnedHandle existing;  // the old file, held without sharing until it is replaced
  FileInformation existingInfo;
  OwnedHandle temporary;
  std::wstring temporaryName;
  bool temporaryUnmarked = false;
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

  OwnedHandle MakeBackup();
  FileIdentity RewriteInPlace();
};

// The old content, complete and flushed under the name that says whose backup it is
// (BackupFileName) before the file is touched. The copy is made under a temporary name marked
// for removal, so that a program killed while copying leaves nothing; it takes the backup's
// name only once whole. Throws EInterruptedSave when an earlier interrupted save's backup is
// there, which must stay.
OwnedHandle ReplacementFile::Handle::MakeBackup() {
  const std::wstring backupName =
      FolderOf(target) + L"\\" + BackupFileName(std::filesystem::path(target).filename()).native();
  if (::GetFileAttributesW(backupName.c_str()) != INVALID_FILE_ATTRIBUTES) {
    throw EInterruptedSave(shownPath, backupName);
  }
  std::wstring copyName;
  OwnedHandle copy = CreateBeside(FolderOf(target), shownPath, FILE_ATTRIBUTE_NORMAL, copyName);
  MarkForRemoval(copy.Get(), true);
  CopyContent(existing.Get(), copy.Get());
  if (!MarkForRemoval(copy.Get(), false) || !copy.Close()) {
    ::DeleteFileW(copyName.c_str());
    throw EWriteError();
  }
  // Without MOVEFILE_REPLACE_EXISTING a backup that appeared meanwhile is left alone.
  if (!::MoveFileExW(copyName.c_str(), backupName.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(copyName.c_str());
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      throw EInterruptedSave(shownPath, backupName);
    }
    ThrowCreateError(shownPath, static_cast<int>(error));
  }
  OwnedHandle backup(::CreateFileW(backupName.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!backup) {
    ThrowOpenError(backupName, static_cast<int>(::GetLastError()));
  }
  return backup;
}

// Replacing the file would give only one of its names the new content: it is rewritten in place
// instead. Held without sharing since the start, it cannot have been changed meanwhile.
FileIdentity ReplacementFile::Handle::RewriteInPlace() {
  OwnedHandle backup = MakeBackup();
  try {
    CopyContent(temporary.Get(), existing.Get());
  } catch (const Exception&) {
    // The backup goes only where its content is back in the file: else it is the only copy.
    try {
      CopyContent(backup.Get(), existing.Get());
      MarkForRemoval(backup.Get(), true);
    } catch (const Exception&) {
    }
    throw;
  }
  FileInformation info;
  const bool known = InformationOf(existing.Get(), info);
  MarkForRemoval(backup.Get(), true);
  backup.Close();
  return WrittenIdentity(known ? IdentityOf(info) : CurrentIdentity(shownPath));
}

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

void ReplacementFile::Flush() {
  if (!::FlushFileBuffers(handle_->temporary.Get())) {
    throw EWriteError();
  }
}

// The replace and the move are written through, so there is no folder to sync later.
FileIdentity ReplacementFile::Commit(Durability durability) {
  Handle& file = *handle_;
  // A caller that flushed every file already needs no second flush of each.
  if (durability == Durability::Now && !::FlushFileBuffers(file.temporary.Get())) {
    throw EWriteError();
  }
  if (file.existing && file.existingInfo.byHandle.nNumberOfLinks > 1) {
    FileIdentity written = file.RewriteInPlace();
    file.committed = true;
    return written;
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
