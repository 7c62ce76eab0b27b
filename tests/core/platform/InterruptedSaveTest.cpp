// What a rewrite in place that was cut off leaves, and how a program finds, restores or keeps
// it. The cut itself is made by killing a real program in tests/batch/InterruptedRewriteTest.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Exception.h"
#include "InterruptedSave.h"
#include "MemoryLineDocument.h"
#include "PathText.h"
#include "ScratchFolder.h"
#include "Utf8.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "\xEF\xBB\xBFold line one\r\nold line two";
constexpr std::string_view kMixed = "\xEF\xBB\xBFnew line one\r\nold line two";

TEST(InterruptedSave, TheBackupsNameSaysWhoseItIsAndFitsBesideALongName) {
  EXPECT_EQ(BackupFileName("weapons.vyx"), fs::path(".weapons.vyx.vyx-backup"));
  EXPECT_EQ(KeptBackupFileName("weapons.vyx", 1), fs::path("weapons.vyx.before-interrupted-save"));
  EXPECT_EQ(KeptBackupFileName("weapons.vyx", 2),
            fs::path("weapons.vyx.before-interrupted-save-2"));
  EXPECT_EQ(BackupFileName(std::string(200, 'n')),
            fs::path("." + std::string(200, 'n') + ".vyx-backup"));

  // Names as long as the system allows, alike in their first 254 characters.
  const fs::path longest(std::string(254, 'n') + "a");
  const fs::path other(std::string(254, 'n') + "b");
  const std::string backup = PathText(BackupFileName(longest));
  EXPECT_LE(backup.size(), 255u);
  EXPECT_LE(PathText(KeptBackupFileName(longest, 1000)).size(), 255u);
  EXPECT_TRUE(backup.starts_with("." + std::string(200, 'n') + "~")) << backup;
  EXPECT_TRUE(backup.ends_with(".vyx-backup")) << backup;
  EXPECT_NE(BackupFileName(longest), BackupFileName(other));
  EXPECT_EQ(BackupFileName(longest), BackupFileName(longest));

#ifndef _WIN32
  // A long Linux name is cut between characters: "é" (C3 A9) across the 200th byte stays whole.
  const std::string accented = std::string(199, 'n') + "\xC3\xA9" + std::string(50, 'n');
  const std::string cut = PathText(BackupFileName(accented));
  EXPECT_TRUE(IsWellFormedUtf8(cut));
  EXPECT_TRUE(cut.starts_with("." + std::string(199, 'n') + "~")) << cut;
#endif
}

class InterruptedSaveTest : public ::testing::Test {
 protected:
  // The state a rewrite in place of a.vyx (also named b.vyx) leaves when it is cut off: the
  // file part new, and the old content whole in the backup beside it.
  void SetUp() override {
    WriteBytes(file_, kMixed);
    fs::create_hard_link(file_, other_);
    WriteBytes(backup_, kOld);
  }

  ScratchFolder folder_;
  const fs::path file_ = folder_ / "a.vyx";
  const fs::path other_ = folder_ / "b.vyx";
  const fs::path backup_ = folder_ / ".a.vyx.vyx-backup";
};

TEST_F(InterruptedSaveTest, ALoadIsRefusedAndSaysSoUntilTheUserHasChosen) {
  EXPECT_EQ(FindInterruptedSave(file_), backup_);
  EXPECT_EQ(FindInterruptedSave(other_), std::nullopt);  // found by the name it was saved under
  MemoryLineDocument document;
  document.Put(0, u"unsaved work");
  try {
    document.LoadFromFile(file_);
    ADD_FAILURE() << "a mixed file was loaded";
  } catch (const EInterruptedSave& interrupted) {
    EXPECT_EQ(interrupted.Message(), "A save of " + file_.string() + " was interrupted.");
    EXPECT_EQ(interrupted.Backup(), backup_);
  }
  EXPECT_EQ(document.Count(), 1);
  EXPECT_EQ(document.Get(0), u"unsaved work");
  EXPECT_EQ(ReadBytes(file_), kMixed);
  EXPECT_EQ(ReadBytes(backup_), kOld);
}

#ifndef _WIN32
TEST_F(InterruptedSaveTest, TheBackupIsFoundThroughASymbolicLink) {
  fs::create_symlink(file_.filename(), folder_ / "link.vyx");
  EXPECT_EQ(FindInterruptedSave(folder_ / "link.vyx"), backup_);
  MemoryLineDocument document;
  EXPECT_THROW(document.LoadFromFile(folder_ / "link.vyx"), EInterruptedSave);
}
#endif

// Yes: the content from before the save is back under every name, and the backup is gone.
TEST_F(InterruptedSaveTest, RestoringPutsTheOldContentBackInPlace) {
  RestoreInterruptedSave(file_);
  EXPECT_EQ(ReadBytes(file_), kOld);
  EXPECT_EQ(ReadBytes(other_), kOld);
  EXPECT_EQ(FindInterruptedSave(file_), std::nullopt);
  EXPECT_EQ(folder_.FileCount(), 2);
  MemoryLineDocument document;
  document.LoadFromFile(file_);
  EXPECT_EQ(document.Get(1), u"old line two");

  RestoreInterruptedSave(file_);  // nothing left to restore
  EXPECT_EQ(ReadBytes(file_), kOld);
}

// No: the file stays as it is and nothing is removed; the backup takes a name nobody looks for.
TEST_F(InterruptedSaveTest, KeepingLeavesTheFileAndTheBackupsContent) {
  EXPECT_EQ(KeepInterruptedSave(file_), folder_ / "a.vyx.before-interrupted-save");
  EXPECT_EQ(ReadBytes(file_), kMixed);
  EXPECT_EQ(ReadBytes(folder_ / "a.vyx.before-interrupted-save"), kOld);
  EXPECT_EQ(FindInterruptedSave(file_), std::nullopt);
  MemoryLineDocument document;
  document.LoadFromFile(file_);
  EXPECT_EQ(document.Get(0), u"new line one");

  // A second interrupted save, kept too, takes the next name.
  WriteBytes(backup_, "second");
  EXPECT_EQ(KeepInterruptedSave(file_), folder_ / "a.vyx.before-interrupted-save-2");
  EXPECT_EQ(ReadBytes(folder_ / "a.vyx.before-interrupted-save"), kOld);
  EXPECT_EQ(folder_.FileCount(), 4);
  EXPECT_EQ(KeepInterruptedSave(file_), fs::path());
}

// A rewrite in place needs the backup's name, which the earlier backup holds: it must stay.
TEST_F(InterruptedSaveTest, ARewriteInPlaceNeverTakesTheNameOfAnEarlierBackup) {
  MemoryLineDocument document;
  document.Put(0, u"newer");
  EXPECT_THROW(document.SaveToFile(file_), EInterruptedSave);
  EXPECT_EQ(ReadBytes(file_), kMixed);
  EXPECT_EQ(ReadBytes(backup_), kOld);
  EXPECT_EQ(folder_.FileCount(), 3);
}

}  // namespace
}  // namespace vyx::testing
