// KT5_VYX_Batch rewrites a file with two names in place, and is interrupted while it does: by
// Ctrl+C and the like, by kill -9, by another program writing the file. The program is a real
// child process; the file is large enough that its rewrite takes a while.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <limits.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "InterruptedSave.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "VyxGenerator.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kFileBytes = std::uint64_t{24} << 20;

class InterruptedRewriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = GenerateVyxText(kFileBytes, 11);
    // What the job makes of the file when nothing interrupts it.
    ScratchFolder elsewhere;
    WriteBytes(elsewhere / "a.vyx", old_);
    const ProgramRun run = RunProgram(program_, Job(elsewhere / "a.vyx"), output_.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    new_ = ReadBytes(elsewhere / "a.vyx");
    ASSERT_NE(new_, old_);
  }

  std::vector<std::string> Job(const fs::path& file, const std::string& more = "") const {
    std::vector<std::string> arguments = {"--start",    "TAmmunitionDescriptor",
                                          "--end",      "]",
                                          "--search",   "PorteeMaximale                    = ",
                                          "--multiply", "1.1"};
    if (!more.empty()) {
      arguments.push_back(more);
    }
    arguments.push_back(file.string());
    return arguments;
  }

  // a.vyx as it was before the job, also named b.vyx, and nothing else in the folder.
  void Reset() {
    for (const auto& entry : fs::directory_iterator(folder_.Path())) {
      fs::remove(entry.path());
    }
    WriteBytes(file_, old_);
    fs::create_hard_link(file_, other_);
  }

  pid_t StartJob() { return StartProgram(program_, Job(file_)); }

  // Waits until a third file shows in the folder, which happens when the rewrite is about to
  // begin (the backup takes its name), or until the child has ended. True for the first.
  bool WaitForBackup(pid_t child) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
      if (folder_.FileCount() > 2) {
        return true;
      }
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) {
        ended_ = status;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
  }

  int Wait(pid_t child) {
    if (ended_) {
      const int status = *ended_;
      ended_.reset();
      return status;
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
  }

  // The two names are one file, and it is wholly the old content or wholly the new.
  void ExpectWholeOldOrNew() {
    const std::string now = ReadBytes(file_);
    EXPECT_TRUE(now == ReadBytes(other_));
    EXPECT_TRUE(now == old_ || now == new_) << "a mix of " << now.size() << " bytes";
  }

  fs::path program_ = VYX_BATCH_PROGRAM;
  ScratchFolder folder_;
  ScratchFolder output_;
  const fs::path file_ = folder_ / "a.vyx";
  const fs::path other_ = folder_ / "b.vyx";
  const fs::path backup_ = folder_.Path() / BackupFileName("a.vyx");
  std::string old_;
  std::string new_;
  std::optional<int> ended_;
};

// Every signal that arrives during the rewrite waits until the file is whole: the program then
// ends by it, with the new content under both names and no backup left. One that comes earlier
// ends the program at once, leaving the old content.
TEST_F(InterruptedRewriteTest, InterruptsWaitUntilTheRewriteIsComplete) {
  struct Timing {
    int signal;
    double milliseconds;  // after the backup showed; below 0: that part of the whole job earlier
  };
  const Timing timings[] = {
      {SIGINT, 0}, {SIGTERM, 0},  {SIGHUP, 0},  {SIGINT, 1},    {SIGTERM, 2},    {SIGHUP, 4},
      {SIGINT, 8}, {SIGTERM, 16}, {SIGHUP, 32}, {SIGINT, -0.1}, {SIGTERM, -0.4}, {SIGHUP, -0.7},
  };
  Reset();
  const Clock::time_point start = Clock::now();
  const pid_t timed = StartJob();
  ASSERT_TRUE(WaitForBackup(timed));
  const double untilBackup =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  Wait(timed);
  for (const Timing& timing : timings) {
    SCOPED_TRACE(std::string(strsignal(timing.signal)) + " at " +
                 std::to_string(timing.milliseconds));
    Reset();
    const pid_t child = StartJob();
    if (timing.milliseconds >= 0) {
      ASSERT_TRUE(WaitForBackup(child));
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timing.milliseconds));
    } else {
      std::this_thread::sleep_for(
          std::chrono::duration<double, std::milli>(-timing.milliseconds * untilBackup));
    }
    ::kill(child, timing.signal);
    const int status = Wait(child);
    // Or it was done before the signal came.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == timing.signal) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "status " << status;
    ExpectWholeOldOrNew();
    if (timing.milliseconds >= 0) {
      EXPECT_TRUE(ReadBytes(file_) == new_);
    }
    EXPECT_EQ(folder_.FileCount(), 2);
  }
}

// kill -9 cannot wait: the rewrite is cut off, but its backup holds the whole old content. The
// next run refuses the file and says so, and --restore-interrupted puts the content back before
// it does the job.
TEST_F(InterruptedRewriteTest, AKilledRewriteLeavesItsBackupForTheNextRun) {
  const double timings[] = {0, 0.5, 1, 2, 3, 5, 8, 12, 20, 30};
  int interrupted = 0;
  for (const double milliseconds : timings) {
    SCOPED_TRACE("killed at " + std::to_string(milliseconds));
    Reset();
    const pid_t child = StartJob();
    ASSERT_TRUE(WaitForBackup(child));
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
    ::kill(child, SIGKILL);
    Wait(child);
    EXPECT_TRUE(ReadBytes(file_) == ReadBytes(other_));
    if (!fs::exists(backup_)) {
      ExpectWholeOldOrNew();
      EXPECT_EQ(folder_.FileCount(), 2);
      continue;
    }
    ++interrupted;
    EXPECT_TRUE(ReadBytes(backup_) == old_);
    EXPECT_EQ(folder_.FileCount(), 3);

    const std::string left = ReadBytes(file_);
    const ProgramRun refused = RunProgram(program_, Job(file_), output_.Path());
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.errors, file_.string() + ": A save of " + file_.string() +
                                  " was interrupted. --restore-interrupted puts back the content "
                                  "it had before that save, kept in " +
                                  backup_.string() + ".\n");
    EXPECT_TRUE(ReadBytes(file_) == left);

    const ProgramRun restored =
        RunProgram(program_, Job(file_, "--restore-interrupted"), output_.Path());
    EXPECT_EQ(restored.exitStatus, 0) << restored.errors;
    EXPECT_TRUE(restored.out.starts_with(
        file_.string() + ": Restored the content from before the interrupted save. Done ("))
        << restored.out;
    EXPECT_TRUE(restored.out.ends_with(". Saved.\n")) << restored.out;
    EXPECT_TRUE(ReadBytes(file_) == new_);
    EXPECT_TRUE(ReadBytes(other_) == new_);
    EXPECT_EQ(folder_.FileCount(), 2);
  }
  EXPECT_GT(interrupted, 0) << "no kill fell into a rewrite";
}

// Another program appends a line while the old content is copied to the backup (a second
// or more for a large file): the file is checked again after the copy, right before its first
// byte changes, so the line stays and the job fails for that file.
TEST_F(InterruptedRewriteTest, AChangeWhileTheBackupIsMadeIsSeenBeforeTheRewrite) {
  Reset();
  const std::string appended = "\r\nappended by another program";
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, file_.c_str(), IN_CLOSE_WRITE | IN_ACCESS), 0);
  // The file is read for the load, opened for writing to ask its rights, then read once more:
  // that last read is the backup's copy.
  std::thread otherProgram([&] {
    alignas(inotify_event) char events[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool rightsAsked = false;
    for (;;) {
      const ssize_t got = ::read(watch, events, sizeof events);
      if (got <= 0) {
        return;
      }
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        rightsAsked = rightsAsked || (event->mask & IN_CLOSE_WRITE) != 0;
        if (rightsAsked && (event->mask & IN_ACCESS) != 0) {
          std::FILE* out = std::fopen(file_.c_str(), "ab");
          std::fputs(appended.c_str(), out);
          std::fclose(out);
          return;
        }
      }
    }
  });
  const ProgramRun run = RunProgram(program_, Job(file_), output_.Path());
  otherProgram.join();
  ::close(watch);

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.errors, file_.string() + ": " + file_.string() +
                            " was changed by another program since it was loaded.\n");
  EXPECT_TRUE(ReadBytes(file_) == old_ + appended);
  EXPECT_TRUE(ReadBytes(other_) == old_ + appended);
  EXPECT_EQ(folder_.FileCount(), 2);
}

#else

TEST(InterruptedRewriteTestOnWindows, PosixCasesAreLeftOut) {
  GTEST_SKIP() << "signals, kill -9 and inotify are POSIX; Windows holds a file being saved "
                  "without sharing, so no other program can write it meanwhile";
}

#endif

}  // namespace
}  // namespace vyx::testing
