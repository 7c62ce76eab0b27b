#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "FloatingPoint.h"
#include "MemoryLineDocument.h"
#include "PathText.h"
#include "RecipeRun.h"
#include "ScratchFolder.h"
#include "VyxGenerator.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

// Five files in two folders; each holds a block whose Cost the recipe doubles.
constexpr const char* kNames[] = {"a.vyx", "b.vyx", "units/c.vyx", "units/d.vyx", "z.vyx"};

std::string Block(const std::string& cost) {
  return "export X is TUnit\n(\n    Cost = " + cost + "\n)\n";
}

std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      contents[fs::relative(entry.path(), folder).generic_string()] = ReadBytes(entry.path());
    }
  }
  return contents;
}

class Watcher final : public RecipeRunObserver {
 public:
  void FileDone(const FileRunReport& report) override {
    reports.push_back(report);
    if (afterFile) {
      afterFile(reports.size() - 1);
    }
  }
  bool CancelRequested() override { return reports.size() == cancelAfter; }
  void WritesBegin(std::size_t files) override { writesBegan = static_cast<int>(files); }

  std::vector<FileRunReport> reports;
  std::function<void(std::size_t)> afterFile;
  std::size_t cancelAfter = static_cast<std::size_t>(-1);
  int writesBegan = -1;
};

class RecipeRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    fs::create_directory(folder_ / "units");
    for (const char* name : kNames) {
      WriteBytes(folder_ / name, Block("3"));
    }
    WriteBytes(folder_ / "b.vyx", "export Other is TUnit\n(\n    Speed = 3\n)\n");  // unchanged
    RecipeStep step;
    step.name = u"Cost";
    step.start = u"export";
    step.end = u")";
    step.search = u"Cost = ";
    step.action = StepAction::Multiply;
    step.actionText = u"2";
    recipe_.steps = {step};
    before_ = Contents(folder_.Path());
  }

  RecipeRunResult Run() {
    const std::vector<fs::path> paths = {folder_.Path()};
    const std::vector<std::string> patterns = FilePatterns(recipe_, {});
    files_ = SelectFiles(paths, patterns);
    return RunRecipe(recipe_, files_, options_, watcher_);
  }

  ScratchFolder folder_;
  Recipe recipe_;
  RecipeRunOptions options_;
  Watcher watcher_;
  std::vector<SelectedFile> files_;
  std::map<std::string, std::string> before_;
};

TEST_F(RecipeRunTest, WritesTheChangedFilesOnly) {
  const fs::file_time_type unchangedTime = fs::last_write_time(folder_ / "b.vyx");
  const RecipeRunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Written);
  EXPECT_EQ(result.failures, std::vector<std::string>{});
  EXPECT_EQ(result.filesRead, 5u);
  EXPECT_EQ(result.filesChanged, 4u);
  EXPECT_EQ(result.written.size(), 4u);
  EXPECT_EQ(result.steps[0].files, 4);
  EXPECT_EQ(result.steps[0].found, 4);
  EXPECT_EQ(result.steps[0].changed, 4);
  std::map<std::string, std::string> expected = before_;
  for (const char* name : {"a.vyx", "units/c.vyx", "units/d.vyx", "z.vyx"}) {
    expected[name] =
        "\xEF\xBB\xBF"
        "export X is TUnit\r\n(\r\n    Cost = 6\r\n)\r\n";
  }
  EXPECT_EQ(Contents(folder_.Path()), expected);  // and nothing else beside them
  EXPECT_EQ(fs::last_write_time(folder_ / "b.vyx"), unchangedTime);
  ASSERT_EQ(watcher_.reports.size(), 5u);
  EXPECT_FALSE(watcher_.reports[1].changed);
  EXPECT_EQ(watcher_.reports[2].firstChangedLine, 2);
}

// A failure at the third of five files, of every kind that can strike before the files are put
// in place, leaves all five exactly as they were.
TEST_F(RecipeRunTest, AFailingThirdFileOfFiveLeavesAllFiveAsTheyWere) {
  struct Case {
    const char* what;
    std::string third;    // units/c.vyx
    std::string failure;  // after the file's path
  };
  const Case cases[] = {
      {"not UTF-8", "export X is TUnit\n(\n    Cost = \xFF\n)\n",
       ": No mapping for the Unicode character exists in the target multi-byte code page."},
      {"a floating-point overflow", Block("1e4932"),
       ":3: step 1 \"Cost\": Floating point overflow."},
      {"a block that is not closed", Block("3") + "export Y is TUnit\n(\n    Cost = 5\n",
       ":5: step 1 \"Cost\": the block that starts on this line is not closed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recipe_.steps[0].endAtBracket = std::string(c.what) == "a block that is not closed";
    if (recipe_.steps[0].endAtBracket) {
      recipe_.steps[0].end.clear();
    }
    WriteBytes(folder_ / "units" / "c.vyx", c.third);
    before_ = Contents(folder_.Path());
    watcher_ = Watcher();
    const RecipeRunResult result = Run();
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0], PathText(folder_ / "units" / "c.vyx") + c.failure);
    EXPECT_EQ(watcher_.writesBegan, -1);
    EXPECT_EQ(Contents(folder_.Path()), before_);
    // The files after it were still read, for a complete report.
    EXPECT_EQ(watcher_.reports.size(), 5u);
  }
}

TEST_F(RecipeRunTest, AnExpectationNotMetWritesNothing) {
  RecipeStep none = recipe_.steps[0];
  none.name = u"Speed";
  none.search = u"Speed = 4";
  none.expect = 1;
  RecipeStep optional = none;
  optional.name = u"Optional";
  optional.expect = 0;
  RecipeStep two = recipe_.steps[0];
  two.name = u"Many";
  two.expect = 5;
  recipe_.steps = {recipe_.steps[0], none, optional, two};
  const RecipeRunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.failures, (std::vector<std::string>{
                                 "step 2 \"Speed\" found 0 lines, fewer than the 1 it expects",
                                 "step 4 \"Many\" found 4 lines, fewer than the 5 it expects"}));
  EXPECT_FALSE(result.steps[1].expectationMet);
  EXPECT_TRUE(result.steps[2].expectationMet);
  EXPECT_EQ(Contents(folder_.Path()), before_);
}

TEST_F(RecipeRunTest, ADryRunWritesNothingAndDiffsEachChangedFile) {
  options_.dryRun = true;
  const RecipeRunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::DryRun);
  EXPECT_EQ(result.filesChanged, 4u);
  EXPECT_EQ(Contents(folder_.Path()), before_);
  const std::string name = PathText(folder_ / "a.vyx");
  EXPECT_EQ(watcher_.reports[0].diff, "--- " + name + "\n+++ " + name +
                                          "\n@@ -1,5 +1,5 @@\n export X is TUnit\n (\n"
                                          "-    Cost = 3\n+    Cost = 6\n )\n \n");
  EXPECT_EQ(watcher_.reports[1].diff, "");
}

TEST_F(RecipeRunTest, AnOutputFolderGetsTheChangedFilesAtTheirPlacesAndNothingElse) {
  ScratchFolder out;
  options_.outFolder = out / "mod";
  const RecipeRunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Written);
  EXPECT_EQ(Contents(folder_.Path()), before_);  // the files read are never written
  const std::string changed =
      "\xEF\xBB\xBF"
      "export X is TUnit\r\n(\r\n    Cost = 6\r\n)\r\n";
  EXPECT_EQ(Contents(out / "mod"), (std::map<std::string, std::string>{{"a.vyx", changed},
                                                                       {"units/c.vyx", changed},
                                                                       {"units/d.vyx", changed},
                                                                       {"z.vyx", changed}}));

  // A failed run leaves the output folder as it found it: the folders it made are gone.
  WriteBytes(folder_ / "z.vyx", Block("1e4932"));
  options_.outFolder = out / "second";
  EXPECT_EQ(Run().outcome, RunOutcome::Failed);
  EXPECT_FALSE(fs::exists(out / "second"));

  // The files' own folder as the output folder would write them over themselves.
  options_.outFolder = folder_.Path();
  watcher_ = Watcher();
  const RecipeRunResult onto = Run();
  EXPECT_EQ(onto.outcome, RunOutcome::Failed);
  ASSERT_EQ(onto.failures.size(), 5u);
  EXPECT_EQ(onto.failures[0], PathText(folder_ / "a.vyx") + " is " + PathText(folder_ / "a.vyx") +
                                  " itself: the output folder must not hold the files read");
  EXPECT_TRUE(watcher_.reports.empty());  // refused before any file was read
}

TEST_F(RecipeRunTest, ACancelBeforeTheWritesLeavesEveryFile) {
  watcher_.cancelAfter = 3;
  const RecipeRunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
  EXPECT_EQ(watcher_.reports.size(), 3u);
  EXPECT_EQ(Contents(folder_.Path()), before_);
}

// Every file is read and its new content written beside it, but none is in place yet: a cancel
// now is still in time, also for the folders made in an output folder.
TEST_F(RecipeRunTest, ACancelAfterTheLastFileIsStillInTime) {
  watcher_.cancelAfter = std::size(kNames);
  options_.outFolder = folder_ / "out";
  const RecipeRunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
  EXPECT_EQ(watcher_.reports.size(), std::size(kNames));
  EXPECT_EQ(watcher_.writesBegan, -1);
  EXPECT_TRUE(result.written.empty());
  EXPECT_EQ(Contents(folder_.Path()), before_);
  EXPECT_FALSE(fs::exists(folder_ / "out"));
}

// Two workers read and change files side by side; what the run reports, in which order, and
// what it writes must be what one does.
TEST(RecipeRunWorkers, TwoWorkersReportAndWriteWhatOneDoes) {
  SetFloatingPointEnvironment();
  Recipe recipe;
  RecipeStep step;
  step.start = u"TAmmunitionDescriptor";
  step.endAtBracket = true;
  step.search = u"PorteeMaximale                    = ";
  step.action = StepAction::Multiply;
  step.actionText = u"0.5";
  recipe.steps = {step};
  ScratchFolder folders[2];
  for (ScratchFolder& folder : folders) {
    for (int index = 0; index < 40; ++index) {
      WriteVyxFile(folder / ("f" + std::to_string(index) + ".vyx"),
                   index % 13 == 0 ? 400'000 : 3'000 + 500 * static_cast<std::uint64_t>(index),
                   static_cast<std::uint64_t>(index));
    }
  }
  std::vector<std::string> reports[2];
  std::map<std::string, std::string> written[2];
  for (unsigned workers : {1u, 2u}) {
    ScratchFolder& folder = folders[workers - 1];
    const std::vector<fs::path> paths = {folder.Path()};
    const std::vector<SelectedFile> files = SelectFiles(paths, FilePatterns(recipe, {}));
    RecipeRunOptions options;
    options.workers = workers;
    Watcher watcher;
    const RecipeRunResult result = RunRecipe(recipe, files, options, watcher);
    EXPECT_EQ(result.outcome, RunOutcome::Written);
    EXPECT_EQ(result.filesChanged, 40u);
    for (const FileRunReport& report : watcher.reports) {
      reports[workers - 1].push_back(report.file.relative.string() + " " +
                                     std::to_string(report.steps[0].changed));
    }
    written[workers - 1] = Contents(folder.Path());
  }
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_TRUE(written[0] == written[1]);
}

// A run writes each file's bytes itself, in one piece: they must be those a save writes.
TEST(RecipeRunBytes, AreTheBytesASaveWrites) {
  ScratchFolder folder;
  WriteVyxFile(folder / "a.vyx", 300'000, 9);
  MemoryLineDocument document;
  document.LoadFromFile(folder / "a.vyx");
  document.Put(3, u"    changed \u00E9 \U0001F600 and longer than before, well past its old place");
  document.Put(document.Count() - 1, u"");
  document.SaveToFile(folder / "saved.vyx");
  std::string bytes;
  document.AppendFileBytes(bytes);
  EXPECT_TRUE(bytes == ReadBytes(folder / "saved.vyx"));
}

#ifdef _WIN32
// Windows holds each file to be replaced without sharing from the moment its new content is
// written until it is in place, so no other program can change it in between.
TEST_F(RecipeRunTest, NoOtherProgramCanWriteAFileWaitingToBeReplaced) {
  bool refused = false;
  watcher_.afterFile = [&](std::size_t index) {
    if (index == 3) {
      try {
        WriteBytes(folder_ / "a.vyx", "another program");
      } catch (const std::runtime_error&) {
        refused = true;
      }
    }
  };
  EXPECT_EQ(Run().outcome, RunOutcome::Written);
  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadBytes(folder_ / "a.vyx"),
            "\xEF\xBB\xBF"
            "export X is TUnit\r\n(\r\n    Cost = 6\r\n)\r\n");
}
#else
TEST_F(RecipeRunTest, AFileAnotherProgramChangedSinceItWasReadStopsEveryWrite) {
  watcher_.afterFile = [&](std::size_t index) {
    if (index == 3) {
      WriteBytes(folder_ / "a.vyx", Block("8") + "// another program\n");
    }
  };
  const RecipeRunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_NE(result.failures[0].find("was changed by another program since it was loaded"),
            std::string::npos);
  before_["a.vyx"] = Block("8") + "// another program\n";
  EXPECT_EQ(Contents(folder_.Path()), before_);
}
#endif

#ifndef _WIN32
// A disk that fills while the new contents are written: here a file-size limit that the third
// file's new content passes.
TEST_F(RecipeRunTest, AFullDiskWhileWritingLeavesAllFiveAsTheyWere) {
  std::string large = Block("3");
  while (large.size() < 300'000) {
    large += "// " + std::string(100, 'x') + "\n";
  }
  WriteBytes(folder_ / "units" / "c.vyx", large);
  before_ = Contents(folder_.Path());
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit limited = old;
  limited.rlim_cur = 100'000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const RecipeRunResult result = Run();
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0], PathText(folder_ / "units" / "c.vyx") + ": Stream write error.");
  EXPECT_EQ(Contents(folder_.Path()), before_);
}
#endif

}  // namespace
}  // namespace vyx::testing
