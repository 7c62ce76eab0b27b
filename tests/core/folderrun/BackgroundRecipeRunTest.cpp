#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "BackgroundRecipeRun.h"
#include "Exception.h"
#include "FloatingPoint.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      contents[fs::relative(entry.path(), folder).generic_string()] = ReadBytes(entry.path());
    }
  }
  return contents;
}

BackgroundRecipeRun::Outcome Finished(BackgroundRecipeRun& run) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!run.Now().finished && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(run.Now().finished);
  return run.Take();
}

class BackgroundRecipeRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    RecipeStep step;
    step.start = u"export";
    step.end = u")";
    step.search = u"Cost = ";
    step.action = StepAction::Multiply;
    step.actionText = u"2";
    recipe_.steps = {step};
  }

  // count files, of which every third is left unchanged.
  void WriteFiles(int count) {
    fs::create_directory(folder_ / "sub");
    for (int index = 0; index < count; ++index) {
      const std::string name = (index % 2 == 0 ? "sub/" : "") + std::to_string(index) + ".vyx";
      WriteBytes(folder_ / name,
                 index % 3 == 0 ? "nothing here\n" : "export X is TUnit\n(\n    Cost = 3\n)\n");
    }
    before_ = Contents(folder_.Path());
  }

  ScratchFolder folder_;
  Recipe recipe_;
  std::map<std::string, std::string> before_;
};

TEST_F(BackgroundRecipeRunTest, RunsAsRunRecipeDoesAndKeepsTheReportsOfTheFilesThatChanged) {
  WriteFiles(30);
  BackgroundRecipeRun run(recipe_, {folder_.Path()}, {});
  const BackgroundRecipeRun::Outcome outcome = Finished(run);
  const BackgroundRecipeRun::Progress progress = run.Now();
  EXPECT_EQ(progress.files, 30u);
  EXPECT_EQ(progress.filesDone, 30u);
  EXPECT_EQ(progress.written, 20u);
  EXPECT_FALSE(run.Stop());  // over
  EXPECT_EQ(outcome.result.outcome, RunOutcome::Written);
  EXPECT_EQ(outcome.files.size(), 30u);
  ASSERT_EQ(outcome.reports.size(), 20u);
  for (const FileRunReport& report : outcome.reports) {
    EXPECT_TRUE(report.changed);
    EXPECT_EQ(report.firstChangedLine, 2);
    EXPECT_EQ(ReadBytes(report.file.path),
              "\xEF\xBB\xBF"
              "export X is TUnit\r\n(\r\n    Cost = 6\r\n)\r\n");
  }
}

// Stopped while it reads the files, the run leaves every file as it was, and the folders it made
// in the output folder are gone again; once it is over, a stop is refused.
TEST_F(BackgroundRecipeRunTest, AStopWhileTheFilesAreReadLeavesEveryFileAsItWas) {
  WriteFiles(1500);
  RecipeRunOptions options;
  options.outFolder = folder_ / "out";
  BackgroundRecipeRun run(recipe_, {folder_.Path()}, options);
  while (run.Now().filesDone == 0 && !run.Now().finished) {
    std::this_thread::yield();
  }
  ASSERT_TRUE(run.Stop()) << "the run of 1,500 files was over before the first was done";
  const BackgroundRecipeRun::Outcome outcome = Finished(run);
  EXPECT_EQ(outcome.result.outcome, RunOutcome::Cancelled);
  EXPECT_LT(outcome.reports.size(), 1000u);
  EXPECT_EQ(Contents(folder_.Path()), before_);
  EXPECT_FALSE(fs::exists(folder_ / "out"));
  EXPECT_FALSE(run.Stop());
}

TEST_F(BackgroundRecipeRunTest, WhatEndsTheRunBeforeItStartsIsHandedOverNotThrownOnItsThread) {
  WriteFiles(1);
  BackgroundRecipeRun missing(recipe_, {folder_ / "missing"}, {});
  EXPECT_THROW(Finished(missing), EFOpenError);
  recipe_.files = std::vector<std::string>{"*.txt"};
  BackgroundRecipeRun none(recipe_, {folder_.Path()}, {});
  try {
    Finished(none);
    ADD_FAILURE() << "a run over no file went on";
  } catch (const Exception& failure) {
    EXPECT_EQ(failure.Message(), "no file matches *.txt");
  }
}

}  // namespace
}  // namespace vyx::testing
