#include <windows.h>

#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemWindows.h"
#include "FolderListing.h"
#include "Utf8.h"

namespace vyx {
namespace {

[[noreturn]] void ThrowFolderError(const std::filesystem::path& folder, DWORD error) {
  throw EFOpenError("Cannot open folder \"" + FullPathName(folder) + "\". " +
                    SystemErrorText(static_cast<int>(error)));
}

EntryKind KindOf(const WIN32_FIND_DATAW& found) {
  const DWORD attributes = found.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return EntryKind::File;  // a link to a file is opened as the file it points to
  }
  // A symbolic link to a folder, a junction or a mount point: not walked into.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return EntryKind::Other;
  }
  return EntryKind::Folder;
}

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::FindClose(handle_);
    }
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) {
  const std::wstring pattern = windows_files::SystemPath(folder) + L"\\*";
  WIN32_FIND_DATAW found;
  const FindHandle search(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH));
  std::vector<FolderEntry> entries;
  if (search.Get() == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      return entries;  // a drive's empty root has not even "." and ".."
    }
    ThrowFolderError(folder, error);
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") {
      continue;
    }
    entries.push_back({std::filesystem::path(std::wstring(name)), KindOf(found)});
  } while (::FindNextFileW(search.Get(), &found));
  const DWORD error = ::GetLastError();
  if (error != ERROR_NO_MORE_FILES) {
    ThrowFolderError(folder, error);
  }
  return entries;
}

bool FileNamesIgnoreCase() {
  return true;
}

std::string FoldedNameCase(std::string_view name) {
  // Upper case, as NTFS compares names; no locale's special rules.
  std::u16string wide = Utf16ReplacingIllFormed(name);
  if (!wide.empty()) {
    ::CharUpperBuffW(reinterpret_cast<wchar_t*>(wide.data()), static_cast<DWORD>(wide.size()));
  }
  std::string folded;
  AppendUtf8(wide, folded);
  return folded;
}

bool ExpandsWildcardArguments() {
  return true;
}

}  // namespace vyx
