#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "Exception.h"
#include "MemoryLineDocument.h"
#include "OrdinaryUser.h"
#include "ScratchFolder.h"
#include "Utf8.h"
#include "VyxGenerator.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_.Put(0, u"new");
    document_.Put(1, u"content é");
  }

  // The exact text of the failure that the call throws, or a note that it threw none.
  template <typename Failure, typename Call>
  std::string FailureText(Call call) {
    try {
      call();
    } catch (const Failure& failure) {
      return failure.Message();
    }
    return "(no failure)";
  }

#ifndef _WIN32
  std::string AsOrdinaryUser(const std::function<std::string()>& call) {
    return testing::AsOrdinaryUser(folder_.Path(), call);
  }
#endif

  MemoryLineDocument document_;
  ScratchFolder folder_;
};

constexpr const char* kNewBytes =
    "\xEF\xBB\xBF"
    "new\r\ncontent \xC3\xA9";

#ifndef _WIN32
TEST_F(TextFileTest, OpenFailuresNameTheFullPathAndTheSystemReason) {
  const fs::path missing = folder_ / "sub" / ".." / "missing.vyx";
  EXPECT_EQ(
      FailureText<EFOpenError>([&] { document_.LoadFromFile(missing); }),
      "Cannot open file \"" + (folder_ / "missing.vyx").string() + "\". No such file or directory");

  // A relative path is made absolute against the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder_.Path());
  const std::string relative =
      FailureText<EFOpenError>([&] { document_.LoadFromFile("./a/../b.vyx"); });
  fs::current_path(before);
  EXPECT_EQ(relative,
            "Cannot open file \"" + (folder_ / "b.vyx").string() + "\". No such file or directory");

  EXPECT_EQ(FailureText<EFOpenError>([&] { document_.LoadFromFile(folder_.Path()); }),
            "Cannot open file \"" + folder_.Path().string() + "\". Is a directory");
  EXPECT_EQ(document_.Get(1), u"content é");
}
#endif

#ifndef _WIN32
// A pipe would wait for a writer, /dev/zero would fill the memory: neither is a file to load.
TEST_F(TextFileTest, OnlyRegularFilesAreLoaded) {
  ASSERT_EQ(::mkfifo((folder_ / "pipe.vyx").c_str(), 0600), 0);
  for (const fs::path& path :
       {folder_ / "pipe.vyx", fs::path("/dev/zero"), fs::path("/dev/null")}) {
    EXPECT_EQ(FailureText<EFOpenError>([&] { document_.LoadFromFile(path); }),
              "Cannot open file \"" + path.string() + "\". Invalid argument");
  }
  EXPECT_EQ(document_.Get(1), u"content é");
}
#endif

#ifndef _WIN32
TEST_F(TextFileTest, UnreadableFileFailsToOpen) {
  WriteBytes(folder_ / "secret.vyx", "a");
  fs::permissions(folder_ / "secret.vyx", fs::perms::none);
  EXPECT_EQ(
      AsOrdinaryUser([&] {
        return FailureText<EFOpenError>([&] { document_.LoadFromFile(folder_ / "secret.vyx"); });
      }),
      "Cannot open file \"" + (folder_ / "secret.vyx").string() + "\". Permission denied");
}
#endif

#ifndef _WIN32
TEST_F(TextFileTest, SaveCreatesOrReplacesTheFileAndLeavesNothingElse) {
  document_.SaveToFile(folder_ / "a.vyx");
  EXPECT_EQ(ReadBytes(folder_ / "a.vyx"), kNewBytes);

  WriteBytes(folder_ / "b.vyx", "old content that is longer than the new one");
  fs::permissions(folder_ / "b.vyx", fs::perms(0640));
  document_.SaveToFile(folder_ / "b.vyx");
  EXPECT_EQ(ReadBytes(folder_ / "b.vyx"), kNewBytes);
  EXPECT_EQ(fs::status(folder_ / "b.vyx").permissions(), fs::perms(0640));
  EXPECT_EQ(folder_.FileCount(), 2);
}
#endif

#ifndef _WIN32
TEST_F(TextFileTest, SaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
  fs::create_directory(folder_ / "data");
  WriteBytes(folder_ / "data" / "real.vyx", "old");
  fs::create_symlink("data/real.vyx", folder_ / "link.vyx");        // relative, in another folder
  fs::create_symlink(folder_ / "link.vyx", folder_ / "link2.vyx");  // a chain of two

  document_.SaveToFile(folder_ / "link2.vyx");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.vyx"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link2.vyx"));
  EXPECT_EQ(ReadBytes(folder_ / "data" / "real.vyx"), kNewBytes);
  EXPECT_EQ(folder_.FileCount(), 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "data"), fs::directory_iterator()), 1);
}
#endif

#ifndef _WIN32
TEST_F(TextFileTest, UnwritableTargetsFailWithTheCreateMessageBeforeAnythingIsTouched) {
  WriteBytes(folder_ / "readonly.vyx", "keep me");
  fs::permissions(folder_ / "readonly.vyx", fs::perms(0444));
  fs::create_directory(folder_ / "folder.vyx");

  struct Case {
    fs::path path;
    std::string reason;
  };
  const Case cases[] = {
      {folder_ / "readonly.vyx", "Permission denied"},
      {folder_ / "folder.vyx", "Is a directory"},
      {folder_ / "no-such-folder" / "a.vyx", "No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureText<EFCreateError>([&] { document_.SaveToFile(c.path); }),
              "Cannot create file \"" + c.path.string() + "\". " + c.reason);
  }
  EXPECT_EQ(ReadBytes(folder_ / "readonly.vyx"), "keep me");
  EXPECT_EQ(folder_.FileCount(), 2);
}
#endif

#ifndef _WIN32
TEST_F(TextFileTest, SaveIntoAFolderWithoutRightsFails) {
  fs::create_directory(folder_ / "locked");
  fs::permissions(folder_ / "locked", fs::perms(0555));
  EXPECT_EQ(
      AsOrdinaryUser([&] {
        return FailureText<EFCreateError>(
            [&] { document_.SaveToFile(folder_ / "locked" / "a.vyx"); });
      }),
      "Cannot create file \"" + (folder_ / "locked" / "a.vyx").string() + "\". Permission denied");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "locked"), fs::directory_iterator()), 0);
}
#endif

#ifndef _WIN32
// The disk fills up part-way: the file-size limit makes the system refuse the rest of the
// writes, as a full disk would.
TEST_F(TextFileTest, WriteFailingPartWayKeepsTheOldFileWhole) {
  const std::string old =
      "\xEF\xBB\xBF"
      "the user's work\r\n";
  WriteBytes(folder_ / "work.vyx", old);
  MemoryLineDocument large;
  for (int i = 0; i < 20000; ++i) {
    large.Put(i, u"    PorteeMaximale                    = ((500) * Metre)");
  }

  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string failure =
      FailureText<EWriteError>([&] { large.SaveToFile(folder_ / "work.vyx"); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(failure, "Stream write error");
  EXPECT_EQ(ReadBytes(folder_ / "work.vyx"), old);
  EXPECT_EQ(folder_.FileCount(), 1);
  EXPECT_EQ(large.Count(), 20000);
}
#endif

TEST_F(TextFileTest, SavingALoadedDocumentWritesEveryLineAsLastPut) {
  // Lines put in place with the same length, shorter or longer, lines appended, a lone surrogate,
  // on files with CR LF, other breaks and a final break: whatever the storage keeps in one piece
  // or not, the file holds each line as Get gives it.
  const std::string texts[] = {
      "\xEF\xBB\xBF"
      "a1\r\nbb2\r\nccc3\r\n\r\ndddd4\r\nee5\r\n",
      "a1\nbb2\r\nccc3\rdddd4\xE2\x80\xA8"
      "ee5\r\n\r\nf",
  };
  const std::u16string puts[] = {u"XX", u"Y", u"ZZZZZZ", u"", u"\xD800", u"\xDC00Q"};
  std::uint32_t random = 99;
  for (const std::string& text : texts) {
    for (int round = 0; round < 200; ++round) {
      WriteBytes(folder_ / "in.vyx", text);
      document_.LoadFromFile(folder_ / "in.vyx");
      const int changes = round % 4;
      for (int change = 0; change < changes; ++change) {
        random = random * 1103515245 + 12345;
        const int index = static_cast<int>((random >> 8) % (document_.Count() + 1));
        const std::u16string& put = puts[(random >> 20) % std::size(puts)];
        // No lone surrogate in most rounds, so that the loaded bytes are kept in one piece.
        if (round % 3 != 0 && put.find_first_of(u"\xD800\xDC00") != std::u16string::npos) {
          continue;
        }
        document_.Put(index, put);
      }
      std::string expected = "\xEF\xBB\xBF";
      for (int index = 0; index < document_.Count(); ++index) {
        if (index > 0) {
          expected += "\r\n";
        }
        AppendUtf8(document_.Get(index), expected);
      }
      document_.SaveToFile(folder_ / "out.vyx");
      ASSERT_EQ(ReadBytes(folder_ / "out.vyx"), expected) << "round " << round;
    }
  }
}

TEST_F(TextFileTest, GeneratedFileRoundTripsByteForByte) {
  const std::string text = "\xEF\xBB\xBF" + GenerateVyxText(2'000'000);
  WriteBytes(folder_ / "big.vyx", text);
  document_.LoadFromFile(folder_ / "big.vyx");
  document_.SaveToFile(folder_ / "copy.vyx");
  EXPECT_EQ(ReadBytes(folder_ / "copy.vyx"), text);
}

}  // namespace
}  // namespace vyx::testing
