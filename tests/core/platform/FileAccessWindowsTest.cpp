// What Windows itself enforces on Load and Save: share modes, the read-only attribute, the
// attributes ReplaceFileW carries over, hard links, device names, and names that are long or
// not ASCII. Other programs are stood for by handles this test opens with CreateFileW.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Exception.h"
#include "FileErrors.h"
#include "InputFile.h"
#include "MemoryLineDocument.h"
#include "PathText.h"
#include "ReplacementFile.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "\xEF\xBB\xBFold line\r\nsecond";
constexpr std::string_view kNew = "\xEF\xBB\xBFnew";

class Handle {
 public:
  Handle(const fs::path& path, DWORD access, DWORD share)
      : handle_(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Handle() {
    if (IsOpen()) {
      ::CloseHandle(handle_);
    }
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::string OpenFailure(const fs::path& path) {
  try {
    MemoryLineDocument document;
    document.LoadFromFile(path);
  } catch (const EFOpenError& failure) {
    return failure.Message();
  }
  return "(loaded)";
}

std::string CreateFailure(const fs::path& path) {
  try {
    MemoryLineDocument document;
    document.Put(0, u"new");
    document.SaveToFile(path);
  } catch (const EFCreateError& failure) {
    return failure.Message();
  }
  return "(saved)";
}

std::string OpenMessage(const fs::path& path, DWORD error) {
  return "Cannot open file \"" + FullPathName(path) + "\". " +
         SystemErrorText(static_cast<int>(error));
}

std::string CreateMessage(const fs::path& path, DWORD error) {
  return "Cannot create file \"" + FullPathName(path) + "\". " +
         SystemErrorText(static_cast<int>(error));
}

// Each folder from below base down to folder, in the long form that the plain one would refuse.
bool CreateLongFolders(const fs::path& base, const fs::path& folder) {
  const std::wstring rest = folder.native().substr(base.native().size());
  std::wstring current = L"\\\\?\\" + base.native();
  for (std::size_t at = 1; at <= rest.size(); ++at) {
    if (at == rest.size() || rest[at] == L'\\') {
      const std::wstring next = current + rest.substr(0, at);
      if (!::CreateDirectoryW(next.c_str(), nullptr)) {
        return false;
      }
    }
  }
  return true;
}

class FileAccessWindowsTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_ / "data.vyx"; }
  ScratchFolder folder_;
};

TEST_F(FileAccessWindowsTest, SystemTextsAreTrimmedAndPathsAreFullWithBackslashes) {
  const std::string text = SystemErrorText(ERROR_SHARING_VIOLATION);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '.');
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(SystemErrorText(ERROR_FILE_NOT_FOUND).find("System error"), std::string::npos);

  const fs::path before = fs::current_path();
  fs::current_path(folder_.Path());
  const std::string full = FullPathName("a/../b/./c.vyx");
  fs::current_path(before);
  EXPECT_EQ(full, PathText(folder_.Path()) + "\\b\\c.vyx");
}

TEST_F(FileAccessWindowsTest, LoadSharesTheFileForReadingOnly) {
  WriteBytes(File(), kOld);
  {
    // Another program writing the file: Load cannot open it.
    Handle writer(File(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_EQ(OpenFailure(File()), OpenMessage(File(), ERROR_SHARING_VIOLATION));
  }
  {
    // Another program only reading it: Load reads along.
    Handle reader(File(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(reader.IsOpen());
    MemoryLineDocument document;
    document.LoadFromFile(File());
    EXPECT_EQ(document.Count(), 2);
  }
  // While Load holds the file, others may read it but not open it for writing.
  InputFile input(File());
  EXPECT_TRUE(Handle(File(), GENERIC_READ, FILE_SHARE_READ).IsOpen());
  EXPECT_FALSE(Handle(File(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).IsOpen());
  EXPECT_EQ(input.ReadAll(), kOld);
}

TEST_F(FileAccessWindowsTest, SaveOverAFileThatIsOpenElsewhereFailsAndLeavesNoTrace) {
  WriteBytes(File(), kOld);
  {
    Handle reader(File(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(CreateFailure(File()), CreateMessage(File(), ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ReadBytes(File()), kOld);
  EXPECT_EQ(folder_.FileCount(), 1);

  // While Save writes, nobody else may open the old file, not even to read it.
  ReplacementFile replacement(File());
  replacement.Write(kNew);
  EXPECT_FALSE(Handle(File(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).IsOpen());
  replacement.Commit();
  EXPECT_EQ(ReadBytes(File()), kNew);
  EXPECT_EQ(folder_.FileCount(), 1);
}

TEST_F(FileAccessWindowsTest, ReadOnlyAttributeRefusesTheSave) {
  WriteBytes(File(), kOld);
  ASSERT_TRUE(::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CreateFailure(File()), CreateMessage(File(), ERROR_ACCESS_DENIED));
  ::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes(File()), kOld);
  EXPECT_EQ(folder_.FileCount(), 1);
}

TEST_F(FileAccessWindowsTest, SaveKeepsTheOldFilesAttributes) {
  WriteBytes(File(), kOld);
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW(File().c_str(), attributes));
  MemoryLineDocument document;
  document.Put(0, u"new");
  document.SaveToFile(File());
  EXPECT_EQ(ReadBytes(File()), kNew);
  EXPECT_EQ(::GetFileAttributesW(File().c_str()) & attributes, attributes);
  EXPECT_EQ(folder_.FileCount(), 1);
}

TEST_F(FileAccessWindowsTest, EveryNameOfAHardLinkedFileSeesTheSavedContent) {
  WriteBytes(File(), kOld);
  const fs::path other = folder_ / "other name.vyx";
  ASSERT_TRUE(::CreateHardLinkW(other.c_str(), File().c_str(), nullptr));
  MemoryLineDocument document;
  document.Put(0, u"new");
  document.SaveToFile(File());
  EXPECT_EQ(ReadBytes(File()), kNew);
  EXPECT_EQ(ReadBytes(other), kNew);
  BY_HANDLE_FILE_INFORMATION info{};
  {
    Handle reader(File(), GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_TRUE(::GetFileInformationByHandle(reader.Get(), &info));
  }
  EXPECT_EQ(info.nNumberOfLinks, 2U);
  EXPECT_EQ(folder_.FileCount(), 2);
}

TEST_F(FileAccessWindowsTest, DevicesAreNoFilesToLoadOrSave) {
  EXPECT_EQ(OpenFailure("NUL"), OpenMessage("NUL", ERROR_INVALID_PARAMETER));
  // CON opens only where there is a console; without one the system refuses it itself.
  const std::string console = OpenFailure("CON");
  EXPECT_TRUE(console.starts_with("Cannot open file \"\\\\.\\CON\". ")) << console;
  EXPECT_EQ(CreateFailure("NUL"), CreateMessage("NUL", ERROR_INVALID_PARAMETER));
  // A folder, as Windows itself refuses to open one as a file.
  EXPECT_EQ(OpenFailure(folder_.Path()), OpenMessage(folder_.Path(), ERROR_ACCESS_DENIED));
  EXPECT_EQ(CreateFailure(folder_.Path()), CreateMessage(folder_.Path(), ERROR_ACCESS_DENIED));
}

TEST_F(FileAccessWindowsTest, LongAndNonAsciiNamesWork) {
  // Far beyond the 260 characters of the plain form, in several scripts and beyond U+FFFF.
  fs::path folder = folder_.Path();
  while (folder.native().size() < 320) {
    folder /= L"\u00C4rger \u65E5\u672C \U0001F600 Panzerbrechend 9mm";
  }
  ASSERT_TRUE(CreateLongFolders(folder_.Path(), folder));
  const fs::path file = folder / L"d\u00E9j\u00E0 vu.vyx";

  MemoryLineDocument document;
  document.Put(0, u"caf\u00E9");
  document.SaveToFile(file);
  MemoryLineDocument loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.Get(0), u"caf\u00E9");
  EXPECT_EQ(ReadBytes(L"\\\\?\\" + file.native()),
            "\xEF\xBB\xBF"
            "caf\xC3\xA9");

  // The message shows the name in UTF-8, as given, without the long-path prefix.
  const fs::path missing = folder / L"\u00FCber.vyx";
  const std::string message = OpenFailure(missing);
  EXPECT_TRUE(message.starts_with("Cannot open file \"" + PathText(missing) + "\". ")) << message;
  EXPECT_NE(PathText(missing).find("\xC3\xBC"
                                   "ber"),
            std::string::npos);
}

}  // namespace
}  // namespace vyx::testing
