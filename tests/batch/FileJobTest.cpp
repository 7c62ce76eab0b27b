/*
 * Calls RunFileJob directly in the test process, one job on one scratch file at a time, and checks
 * the returned report together with the bytes left on disk. Job builds the request, and SetUp
 * writes a fresh ammo.vyx and sets the floating point environment before a job can multiply. For
 * generated files, SavedByCorePath supplies the expected bytes by locating, applying and saving in
 * separate steps. Failures arrive as exceptions, after which the file must be unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchFixtures.h"
#include "Exception.h"
#include "FileJob.h"
#include "FloatingPoint.h"
#include "MemoryLineDocument.h"
#include "ResultCollector.h"
#include "ScratchFolder.h"
#include "Utf8.h"
#include "VyxGenerator.h"

namespace vyx::testing {
namespace {

// The search text is used twice, to find the lines and to apply the change in them, so both come
// from the same texts. Listing is switched on so that tests can check report.listing.
FileJob Job(ApplyAction action, std::u16string replaceText, std::u16string multiplyVal,
            const LocateTexts& texts = kFixtureTexts) {
  FileJob job{texts, action, {texts.searchText, std::move(replaceText), std::move(multiplyVal)}};
  job.listEntries = true;
  return job;
}

class FileJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    WriteBytes(file_, kFixture);
  }

  ScratchFolder folder_;
  // Must stay below folder_: members are initialised in order of declaration, and this path is
  // built from the folder.
  const std::filesystem::path file_ = folder_ / "ammo.vyx";
};

TEST_F(FileJobTest, MultiplySavesWhatTheWindowSaves) {
  const FileReport report = RunFileJob(Job(ApplyAction::Multiply, u"", u"0.5"), file_);
  EXPECT_EQ(report.statusText, "Done (3 of 2).");
  EXPECT_EQ(report.listing, kFixtureEntries);
  EXPECT_TRUE(report.saved);
  // A diff is expected from a dry run only.
  EXPECT_EQ(report.diff, "");
  EXPECT_EQ(ReadBytes(file_), kFixtureHalved);
  EXPECT_EQ(folder_.FileCount(), 1);  // nothing left beside it
}

// The window's handlers call these same steps on the editor's buffer.
std::string SavedByCorePath(const std::filesystem::path& path, const FileJob& job) {
  // Overwrites the file at path with the result. LocateBlocks fills the view, and ApplyToLines
  // works through the lines collected there, so the order is fixed.
  MemoryLineDocument document;
  document.LoadFromFile(path);
  ResultCollector view(document, false);
  LocateBlocks(document, job.locateTexts, view);
  ApplyToLines(document, view.Lines(), job.action, job.applyTexts);
  document.SaveToFile(path);
  return ReadBytes(path);
}

TEST_F(FileJobTest, SavesTheSameBytesAsTheCorePathOnAGeneratedFile) {
  const std::string text = GenerateVyxText(1'500'000, 7);
  // The blanks before "=" belong to the search text and have to match the generated lines exactly.
  const LocateTexts texts{kUsualTexts.startBlock, kUsualTexts.searchBlock, kUsualTexts.endBlock,
                          u"PorteeMaximale                    = "};
  // The last job replaces with an empty text, which removes the matched part.
  const FileJob jobs[] = {
      Job(ApplyAction::Multiply, u"", u"0.37", texts),
      Job(ApplyAction::Replace, u"Range = ", u"", texts),
      Job(ApplyAction::Replace, u"", u"", kUsualTexts),
  };
  for (const FileJob& job : jobs) {
    const auto expected = folder_ / "expected.vyx";
    // Both files are written anew for each job, so that no job starts from the result of the one
    // before.
    WriteBytes(expected, text);
    WriteBytes(file_, text);
    const FileReport report = RunFileJob(job, file_);
    ASSERT_TRUE(report.saved);
    ASSERT_GT(report.lines.size(), 100u);
    const std::string saved = ReadBytes(file_);
    EXPECT_TRUE(saved == SavedByCorePath(expected, job));
    // Skips the three bytes of the byte-order mark, which would make the texts differ even if no
    // line had changed.
    EXPECT_NE(saved.substr(3), text);
  }
}

TEST_F(FileJobTest, AFileWithNothingFoundIsNotWritten) {
  const LocateTexts texts{u"TAmmunitionDescriptor", u"", u"]", u"Nowhere"};
  const FileReport report = RunFileJob(Job(ApplyAction::Replace, u"x", u"", texts), file_);
  // The empty second text lets all three blocks qualify, yet none holds the search text.
  EXPECT_EQ(report.statusText, "Done (0 of 3).");
  EXPECT_FALSE(report.saved);
  // Saving would have added the byte-order mark and CR LF.
  EXPECT_EQ(ReadBytes(file_), kFixture);
}

TEST_F(FileJobTest, AnApplyThatStopsPartWayLeavesTheFileUntouched) {
  // The second listed line overflows: the first is rewritten in memory, but nothing is saved.
  const std::string text =
      "TAmmunitionDescriptor\nPorteeMaximale = 5\nPorteeMaximale = 1e4000\nPorteeMaximale = 5\n]";
  WriteBytes(file_, text);
  const LocateTexts texts{u"TAmmunitionDescriptor", u"", u"]", u"PorteeMaximale = "};
  EXPECT_THROW(RunFileJob(Job(ApplyAction::Multiply, u"", u"1e1000", texts), file_), EOverflow);
  EXPECT_EQ(ReadBytes(file_), text);
  EXPECT_EQ(folder_.FileCount(), 1);
}

TEST_F(FileJobTest, LoadFailuresPassOnAndLeaveTheFileUntouched) {
  // In UTF-8 the byte E9 opens a three-byte sequence, and the line feed behind it cannot continue
  // one, so the load fails.
  const std::string text = "TAmmunitionDescriptor\nPorteeMaximale = 5 \xE9\n]";  // é in Latin-1
  WriteBytes(file_, text);
  EXPECT_THROW(RunFileJob(Job(ApplyAction::Multiply, u"", u"2"), file_), EEncodingError);
  EXPECT_EQ(ReadBytes(file_), text);
  EXPECT_THROW(RunFileJob(Job(ApplyAction::Multiply, u"", u"2"), folder_ / "missing.vyx"),
               EFOpenError);
}

TEST_F(FileJobTest, DryRunWritesNothingAndDescribesTheChange) {
  FileJob job = Job(ApplyAction::Multiply, u"", u"0.5");
  job.dryRun = true;
  const FileReport report = RunFileJob(job, file_);
  EXPECT_EQ(report.statusText, "Done (3 of 2).");
  EXPECT_FALSE(report.saved);
  EXPECT_EQ(ReadBytes(file_), kFixture);
  EXPECT_EQ(folder_.FileCount(), 1);
  const std::string name = file_.string();
  // The diff contains the file's name, so the expected text is built for this path.
  EXPECT_EQ(report.diff, FixtureHalvedDiff(name));
}

TEST_F(FileJobTest, LocatingOnlyListsAndWritesNothing) {
  // With None the lines are located and listed, but no change is applied and no save follows, even
  // though lines were found.
  const FileReport report = RunFileJob(Job(ApplyAction::None, u"", u""), file_);
  EXPECT_EQ(report.statusText, "Done (3 of 2).");
  EXPECT_EQ(report.listing, kFixtureEntries);
  EXPECT_FALSE(report.saved);
  EXPECT_EQ(ReadBytes(file_), kFixture);
}

}  // namespace
}  // namespace vyx::testing
