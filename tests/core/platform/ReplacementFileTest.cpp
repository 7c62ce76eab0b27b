#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <string>

#include "Exception.h"
#include "MemoryLineDocument.h"
#include "PiecewiseLoadedDocument.h"
#include "ReplacementFile.h"
#include "ScratchFolder.h"
#include "WholeSecondTimesFolder.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOld =
    "\xEF\xBB\xBF"
    "old line\r\nsecond";
constexpr const char* kSameSizeAsOld =
    "\xEF\xBB\xBF"
    "OLD LINE\r\nsecond";
constexpr const char* kNew =
    "\xEF\xBB\xBF"
    "new";

// Saves the one-line document "new".
void SaveNew(const fs::path& path) {
  MemoryLineDocument document;
  document.Put(0, u"new");
  document.SaveToFile(path);
}

#ifndef _WIN32
mode_t ModeOf(const fs::path& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}
#endif

#ifndef _WIN32
// The other file in the folder besides the target, while a save is being written.
fs::path OtherFileThan(const fs::path& target) {
  for (const auto& entry : fs::directory_iterator(target.parent_path())) {
    if (entry.path() != target) {
      return entry.path();
    }
  }
  return {};
}
#endif

class ReplacementFileTest : public ::testing::Test {
 protected:
  void TearDown() override { UseNamedTemporaryFiles(false); }

  ScratchFolder folder_;
};

TEST_F(ReplacementFileTest, SaveFailsWhenAnotherProgramChangedTheLoadedFile) {
  const fs::path path = folder_ / "data.vyx";
  struct Change {
    const char* what;
    void (*make)(const fs::path&);
    bool remains;
  };
  const Change changes[] = {
      {"appended", [](const fs::path& p) { WriteBytes(p, std::string(kOld) + "\r\nappended"); },
       true},
      {"replaced by another file of the same size",
       [](const fs::path& p) {
         WriteBytes(p.string() + ".other", kOld);
         fs::rename(p.string() + ".other", p);
       },
       true},
      {"removed", [](const fs::path& p) { fs::remove(p); }, false},
      // As `touch -r` or a sync tool leaves it: only the status change time tells.
      {"rewritten with the same size and its modification time set back",
       [](const fs::path& p) {
         const fs::file_time_type modified = fs::last_write_time(p);
         WriteBytes(p, kSameSizeAsOld);
         fs::last_write_time(p, modified);
       },
       true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    WriteBytes(path, kOld);
    MemoryLineDocument document;
    const FileIdentity loaded = document.LoadFromFile(path);
    document.Put(0, u"edited");
    change.make(path);
    const std::string changedBytes = change.remains ? ReadBytes(path) : "";

    try {
      document.SaveToFile(path, loaded);
      ADD_FAILURE() << "saved over the changed file";
    } catch (const EFileChanged& failure) {
      EXPECT_EQ(failure.Message(),
                path.string() + " was changed by another program since it was loaded.");
    }
    EXPECT_EQ(fs::exists(path), change.remains);
    if (change.remains) {
      EXPECT_EQ(ReadBytes(path), changedBytes);
    }
    EXPECT_EQ(folder_.FileCount(), change.remains ? 1 : 0);
    EXPECT_EQ(document.Get(0), u"edited");
  }
}

// Where file times are whole seconds, a same-size change within the second of the load, or of
// the last save, leaves size and times as they were: only the content's hash, taken while the
// file is read (by either reader) or written, tells.
TEST_F(ReplacementFileTest, SameSizeChangeWithinOneSecondIsSeenWhereTimesAreWholeSeconds) {
  const WholeSecondTimesFolder wholeSeconds;
  if (!wholeSeconds.Mounted()) {
    GTEST_SKIP() << wholeSeconds.Reason();
  }
  MemoryLineDocument wholeRead;
  PiecewiseLoadedDocument piecewiseRead(5);
  for (LineDocument* document :
       {static_cast<LineDocument*>(&wholeRead), static_cast<LineDocument*>(&piecewiseRead)}) {
    SCOPED_TRACE(document == &wholeRead ? "read whole" : "read in pieces");
    const fs::path path = wholeSeconds / "data.vyx";
    // A change that falls into the next second shows in the times: such a round is done again.
    bool sameSecond = false;
    for (int round = 0; round < 10 && !sameSecond; ++round) {
      WriteBytes(path, kOld);
      const FileIdentity loaded = document->LoadFromFile(path);
      EXPECT_TRUE(loaded.contentHash.has_value());
      WriteBytes(path, kSameSizeAsOld);
      sameSecond = CurrentIdentity(path) == loaded;
      if (sameSecond) {
        document->Put(0, u"edited");
        EXPECT_THROW(document->SaveToFile(path, loaded), EFileChanged);
        EXPECT_EQ(ReadBytes(path), kSameSizeAsOld);
      }
    }
    EXPECT_TRUE(sameSecond) << "no change fell into the second of its load";

    // The identity a save returns carries the hash of what it wrote: an unchanged file is saved
    // again, a changed one is not.
    sameSecond = false;
    for (int round = 0; round < 10 && !sameSecond; ++round) {
      WriteBytes(path, kOld);
      FileIdentity written = document->SaveToFile(path, document->LoadFromFile(path));
      written = document->SaveToFile(path, written);
      ASSERT_TRUE(written.contentHash.has_value());
      const std::string saved = ReadBytes(path);
      std::string sameSize = saved;
      sameSize.back() = sameSize.back() == 'x' ? 'y' : 'x';
      WriteBytes(path, sameSize);
      sameSecond = CurrentIdentity(path) == written;
      if (sameSecond) {
        EXPECT_THROW(document->SaveToFile(path, written), EFileChanged);
        EXPECT_EQ(ReadBytes(path), sameSize);
      }
    }
    EXPECT_TRUE(sameSecond) << "no change fell into the second of its save";
  }

  // Elsewhere reading and writing cost no hash.
  const fs::path elsewhere = folder_ / "data.vyx";
  WriteBytes(elsewhere, kOld);
  EXPECT_FALSE(wholeRead.LoadFromFile(elsewhere).contentHash.has_value());
  EXPECT_FALSE(wholeRead.SaveToFile(elsewhere).contentHash.has_value());
}

#ifndef _WIN32
TEST_F(ReplacementFileTest, ChangeDuringTheWriteIsCaughtBeforeTheRename) {
  const fs::path path = folder_ / "data.vyx";
  WriteBytes(path, kOld);
  const std::optional<FileIdentity> loaded = CurrentIdentity(path);
  ReplacementFile file(path, loaded);
  file.Write(kNew);
  WriteBytes(path, std::string(kOld) + "more");
  EXPECT_THROW(file.Commit(), EFileChanged);
  EXPECT_EQ(ReadBytes(path), std::string(kOld) + "more");
}
#endif

TEST_F(ReplacementFileTest, UnchangedFileIsSavedAgainAndAgainWithTheIdentityEachSaveReturns) {
  const fs::path path = folder_ / "data.vyx";
  WriteBytes(path, kOld);
  MemoryLineDocument document;
  FileIdentity expected = document.LoadFromFile(path);
  for (int save = 0; save < 3; ++save) {
    document.Put(1, save % 2 == 0 ? u"x" : u"yy");
    expected = document.SaveToFile(path, expected);
    EXPECT_EQ(CurrentIdentity(path), expected);
  }
  EXPECT_EQ(ReadBytes(path),
            "\xEF\xBB\xBF"
            "old line\r\nx");
}

#ifndef _WIN32
// The new content must never be readable by anyone the old file kept out, not even for a
// moment while it is written.
TEST_F(ReplacementFileTest, NewContentHasTheOldRightsWhileItIsWritten) {
  const mode_t umaskBefore = ::umask(022);
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "unnamed");
    UseNamedTemporaryFiles(named);
    const fs::path path = folder_ / "private.vyx";
    WriteBytes(path, kOld);
    ::chmod(path.c_str(), 0600);
    {
      ReplacementFile file(path);
      file.Write(kNew);
      if (named) {
        const fs::path temporary = OtherFileThan(path);
        ASSERT_FALSE(temporary.empty());
        EXPECT_EQ(ModeOf(temporary), 0600u);
        EXPECT_EQ(temporary.filename().string().size(), 12u);
      } else {
        EXPECT_EQ(folder_.FileCount(), 1);  // nothing visible while unnamed
      }
      file.Commit();
    }
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(folder_.FileCount(), 1);
  }
  ::umask(umaskBefore);
}
#endif

#ifndef _WIN32
// A child starts a save of a large content and is ended while writing: the folder must hold
// only the old file, whole.
TEST_F(ReplacementFileTest, SaveEndedMidWriteLeavesNothingBehind) {
  struct Case {
    const char* what;
    bool named;
    int signal;
  };
  const Case cases[] = {
      {"killed, unnamed content", false, SIGKILL},
      {"terminated, named content", true, SIGTERM},
      {"interrupted, named content", true, SIGINT},
  };
  const fs::path path = folder_ / "work.vyx";
  WriteBytes(path, kOld);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      UseNamedTemporaryFiles(c.named);
      RemoveUnfinishedSavesOnInterrupt();
      ReplacementFile file(path);
      file.Write(std::string(4 << 20, 'x'));
      const char byte = 1;
      [[maybe_unused]] const ssize_t told = ::write(ready[1], &byte, 1);
      for (;;) {
        ::pause();
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
    EXPECT_EQ(folder_.FileCount(), 1);
    EXPECT_EQ(ReadBytes(path), kOld);
  }
}
#endif

#ifndef _WIN32
// Without the signal ignored, the limit would end the program silently instead.
TEST_F(ReplacementFileTest, FileSizeLimitIsAWriteFailure) {
  const fs::path path = folder_ / "work.vyx";
  WriteBytes(path, kOld);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small {
      64 * 1024, 64 * 1024
    };
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
      ReplacementFile file(path);
      file.Write(std::string(1 << 20, 'x'));
      file.Commit();
    } catch (const EWriteError&) {
      ::_exit(0);
    } catch (...) {
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_EQ(folder_.FileCount(), 1);
}
#endif

TEST_F(ReplacementFileTest, NameAsLongAsTheSystemAllowsIsSaved) {
  for (const std::size_t length : {239u, 255u}) {
    const fs::path path = folder_ / std::string(length, 'n');
    SaveNew(path);  // created
    WriteBytes(path, kOld);
    SaveNew(path);  // replaced
    EXPECT_EQ(ReadBytes(path), kNew);
    fs::remove(path);
  }
}

TEST_F(ReplacementFileTest, EveryNameOfAHardLinkedFileSeesTheNewContent) {
  const fs::path path = folder_ / "a.vyx";
  const fs::path other = folder_ / "b.vyx";
  WriteBytes(path, kOld);
#ifndef _WIN32
  ::chmod(path.c_str(), 0640);
#endif
  fs::create_hard_link(path, other);
  const std::uint64_t inode = CurrentIdentity(path)->file;

  MemoryLineDocument document;
  const FileIdentity loaded = document.LoadFromFile(path);
  document.Put(0, u"new");
  const FileIdentity written = document.SaveToFile(path, loaded);

  EXPECT_EQ(ReadBytes(other), ReadBytes(path));
  EXPECT_EQ(ReadBytes(path),
            "\xEF\xBB\xBF"
            "new\r\nsecond");
  EXPECT_EQ(written.file, inode);
  EXPECT_EQ(CurrentIdentity(path), written);
#ifndef _WIN32  // the C library of mingw-w64 counts one link for every file
  EXPECT_EQ(fs::hard_link_count(path), 2u);
#endif
#ifndef _WIN32
  EXPECT_EQ(ModeOf(path), 0640u);
#endif
  EXPECT_EQ(folder_.FileCount(), 2);  // the backup is gone

  // A shorter content leaves nothing of the old one at the end.
  SaveNew(other);
  EXPECT_EQ(ReadBytes(path), kNew);
}

// The rewrite in place fails part-way (the file-size limit, lowered after the new content was
// written, stops it): the old content comes back from the backup, and the backup goes.
#ifndef _WIN32
TEST_F(ReplacementFileTest, HardLinkedFileGetsItsOldContentBackWhenTheRewriteFails) {
  const fs::path path = folder_ / "a.vyx";
  const std::string old = std::string(kOld) + std::string(10'000, 'o');
  WriteBytes(path, old);
  fs::create_hard_link(path, folder_ / "b.vyx");

  ReplacementFile file(path);
  file.Write(std::string(200'000, 'n'));
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  try {
    file.Commit();
  } catch (const EWriteError&) {
    failed = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_TRUE(failed);
  EXPECT_TRUE(ReadBytes(path) == old);
  EXPECT_TRUE(ReadBytes(folder_ / "b.vyx") == old);
  EXPECT_EQ(folder_.FileCount(), 2);
}
#endif

}  // namespace
}  // namespace vyx::testing
