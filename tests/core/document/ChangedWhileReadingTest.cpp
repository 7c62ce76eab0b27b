// Another program rewrites a file while it is being loaded: the load must never show a text the
// file never had. Both readers ask the file once they have read to its end; the load then reads
// it again, a few times, and fails if it keeps changing.

#include <gtest/gtest.h>

#include <string>

#include "Exception.h"
#include "InputFile.h"
#include "MemoryLineDocument.h"
#include "PiecewiseLoadedDocument.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32

// Reads the whole file as the batch tool does; before the first reads, another program has
// rewritten the file since it was opened.
class RewrittenBeforeReading : public MemoryLineDocument {
 public:
  RewrittenBeforeReading(fs::path path, int rewrites) : path_(std::move(path)), left_(rewrites) {}
  int loads = 0;

 protected:
  void LoadText(ReadableFile& file) override {
    ++loads;
    if (left_-- > 0) {
      WriteBytes(path_, "rewritten " + std::to_string(loads) + "\nline two");
    }
    MemoryLineDocument::LoadText(file);
  }

 private:
  fs::path path_;
  int left_;
};

std::string Lines(const LineDocument& document) {
  std::string text;
  for (int i = 0; i < document.Count(); ++i) {
    std::string scratch;
    text += std::string(document.ReadUtf8(i, scratch)) + "|";
  }
  return text;
}

class ChangedWhileReadingTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  const fs::path path_ = folder_ / "data.vyx";
};

TEST_F(ChangedWhileReadingTest, AFileRewrittenWhileItIsReadIsReadAgain) {
  // The window's reader: the other program rewrites the file after the second piece of the
  // first read, so that the first pieces were the old text and the rest would be the new one.
  WriteBytes(path_, "old one\nold two\nold three\nold four");
  PiecewiseLoadedDocument inPieces(4);
  inPieces.afterPiece = [&](int load, int piece) {
    if (load == 1 && piece == 2) {
      WriteBytes(path_, "new one\nnew two\nnew three\nnew four and more");
    }
  };
  const FileIdentity loaded = inPieces.LoadFromFile(path_);
  EXPECT_EQ(inPieces.loads, 2);
  EXPECT_EQ(Lines(inPieces), "new one|new two|new three|new four and more|");
  EXPECT_EQ(loaded, CurrentIdentity(path_));

  // The batch tool's reader.
  WriteBytes(path_, "old");
  RewrittenBeforeReading whole(path_, 1);
  const FileIdentity wholeLoaded = whole.LoadFromFile(path_);
  EXPECT_EQ(wholeLoaded, CurrentIdentity(path_));
  EXPECT_EQ(whole.loads, 2);
  EXPECT_EQ(Lines(whole), "rewritten 1|line two|");
}

TEST_F(ChangedWhileReadingTest, AFileThatKeepsChangingFailsAndTheDocumentKeepsItsLines) {
  WriteBytes(path_, "start");
  PiecewiseLoadedDocument inPieces(2);
  inPieces.Put(0, u"unsaved");
  int appended = 0;
  inPieces.afterPiece = [&](int, int piece) {
    if (piece == 1) {
      WriteBytes(path_, "start" + std::string(++appended, '+'));
    }
  };
  RewrittenBeforeReading whole(path_, 100);
  whole.Put(0, u"unsaved");
  for (LineDocument* document :
       {static_cast<LineDocument*>(&inPieces), static_cast<LineDocument*>(&whole)}) {
    try {
      document->LoadFromFile(path_);
      ADD_FAILURE() << "a text was loaded from a file that never held still";
    } catch (const EChangedWhileReading& changed) {
      EXPECT_EQ(changed.Message(), path_.string() + " changed while it was being read.");
    }
    EXPECT_EQ(Lines(*document), "unsaved|");
  }
  EXPECT_EQ(inPieces.loads, 4);
  EXPECT_EQ(whole.loads, 4);
}

#else

TEST(ChangedWhileReadingTestOnWindows, PosixCasesAreLeftOut) {
  GTEST_SKIP() << "Windows lets nobody write a file while it is open for a load";
}

#endif

}  // namespace
}  // namespace vyx::testing
