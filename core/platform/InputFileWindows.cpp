// Reading a file on Windows: others may read along, but the system keeps everyone from writing
// while it is read.

#include "Exception.h"
#include "FileErrors.h"
#include "FileSystemWindows.h"
#include "InputFile.h"

namespace vyx {

using namespace windows_files;

struct InputFile::Handle {
  OwnedHandle file;
};

InputFile::InputFile(const std::filesystem::path& path)
    : handle_(std::make_unique<Handle>()), path_(path) {
  // Others may read along, but nobody may write while the file is read; a file that someone
  // already has open for writing cannot be opened this way at all.
  handle_->file =
      OwnedHandle(::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!handle_->file) {
    ThrowOpenError(path, static_cast<int>(::GetLastError()));
  }
  FileInformation info;
  if (::GetFileType(handle_->file.Get()) != FILE_TYPE_DISK ||
      !InformationOf(handle_->file.Get(), info)) {
    ThrowNotAFileOpenError(path);
  }
  identity_ = IdentityOf(info);
  StartHashing();
}

InputFile::~InputFile() = default;

FileBytes InputFile::ReadAll() {
  const HANDLE file = handle_->file.Get();
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) {
    throw EReadError();
  }
  return ReadWhole(static_cast<std::size_t>(size.QuadPart > 0 ? size.QuadPart : 0),
                   [this](char* into, std::size_t room) { return ReadSome(into, room); });
}

// Nobody may write the file while it is open so; asked all the same, as a file system that keeps
// no share modes (a network drive of another system) may let a writer in.
void InputFile::CheckUnchangedSinceOpened() const {
  FileInformation info;
  if (!InformationOf(handle_->file.Get(), info) || IdentityOf(info) != identity_) {
    throw EChangedWhileReading(path_);
  }
}

void InputFile::Rewind() {
  if (!windows_files::Rewind(handle_->file.Get())) {
    throw EReadError();
  }
  StartHashing();
}

std::size_t InputFile::ReadSome(char* into, std::size_t room) {
  return Hashed(into, windows_files::ReadSome(handle_->file.Get(), into, room));
}

[[noreturn]] void ThrowNotAFileOpenError(const std::filesystem::path& path) {
  ThrowOpenError(path, ERROR_INVALID_PARAMETER);
}

}  // namespace vyx
