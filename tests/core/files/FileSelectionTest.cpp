#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Exception.h"
#include "FileSelection.h"
#include "FolderListing.h"
#include "PathText.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

class FileSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.vyx", "a.vyx", "a/z.vyx", "a/m/x.vyx", "a-b.vyx", "notes.txt",
                             "c/d.VYX", "e.vyx.bak"}) {
      fs::create_directories((folder_ / name).parent_path());
      WriteBytes(folder_ / name, name);
    }
  }

  std::vector<std::string> Relative(const std::vector<SelectedFile>& files) {
    std::vector<std::string> names;
    for (const SelectedFile& file : files) {
      names.push_back(fs::path(file.relative).generic_string());
    }
    return names;
  }

  ScratchFolder folder_;
};

TEST_F(FileSelectionTest, WalksAFolderInPathOrder) {
  const std::vector<fs::path> paths = {folder_.Path()};
  const std::vector<std::string> patterns = {"**/*.vyx"};
  const std::vector<SelectedFile> files = SelectFiles(paths, patterns);
  // Each folder's names in order, a folder's files where its name comes.
  std::vector<std::string> expected = {"a/m/x.vyx", "a/z.vyx", "a-b.vyx", "a.vyx", "b.vyx"};
#ifdef _WIN32
  expected.push_back("c/d.VYX");  // names compare without regard to case
#endif
  EXPECT_EQ(Relative(files), expected);
  EXPECT_EQ(files[1].path, folder_.Path() / "a" / "z.vyx");
}

TEST_F(FileSelectionTest, FilesGivenAreTakenOnceAndAsTheyAre) {
  const std::vector<fs::path> paths = {folder_ / "notes.txt", folder_.Path(),
                                       folder_ / "a" / ".." / "b.vyx"};
  const std::vector<std::string> patterns = {"*.vyx", "a/**"};
  const std::vector<SelectedFile> files = SelectFiles(paths, patterns);
  // notes.txt named by itself, whatever the patterns; b.vyx only once, where it came first.
  EXPECT_EQ(Relative(files), (std::vector<std::string>{"notes.txt", "a/m/x.vyx", "a/z.vyx",
                                                       "a-b.vyx", "a.vyx", "b.vyx"}));
}

TEST_F(FileSelectionTest, AMissingPathFailsTheSelection) {
  const std::vector<fs::path> paths = {folder_.Path(), folder_ / "missing"};
  const std::vector<std::string> patterns = {"*.vyx"};
  EXPECT_THROW(SelectFiles(paths, patterns), EFOpenError);
}

#ifndef _WIN32
TEST_F(FileSelectionTest, LinksToFoldersAreNotFollowedLinksToFilesAre) {
  fs::create_directory_symlink(folder_.Path(), folder_ / "a" / "loop");
  fs::create_symlink(folder_ / "b.vyx", folder_ / "a" / "link.vyx");
  const std::vector<fs::path> paths = {folder_ / "a"};
  const std::vector<std::string> patterns = {"**/*.vyx"};
  // link.vyx is b.vyx, which this walk does not reach otherwise.
  EXPECT_EQ(Relative(SelectFiles(paths, patterns)),
            (std::vector<std::string>{"link.vyx", "m/x.vyx", "z.vyx"}));
}
#endif

TEST_F(FileSelectionTest, ExpandsWildcardsOfAnArgument) {
  std::vector<std::string> names;
  for (const fs::path& path : ExpandWildcards(folder_ / "*.vyx")) {
    names.push_back(PathText(path.filename()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a-b.vyx", "a.vyx", "b.vyx"}));
  std::vector<fs::path> inFolders = {folder_.Path() / "a" / "z.vyx"};
  if (FileNamesIgnoreCase()) {
    inFolders.push_back(folder_.Path() / "c" / "d.VYX");
  }
  EXPECT_EQ(ExpandWildcards(folder_ / "?" / "*.vyx"), inFolders);
  // Nothing matches: the argument stays, so that opening it names it.
  EXPECT_EQ(ExpandWildcards(folder_ / "*.none"), (std::vector<fs::path>{folder_ / "*.none"}));
  EXPECT_EQ(ExpandWildcards(folder_ / "b.vyx"), (std::vector<fs::path>{folder_ / "b.vyx"}));
}

}  // namespace
}  // namespace vyx::testing
