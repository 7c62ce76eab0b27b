#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "BlockLocator.h"
#include "MemoryLineDocument.h"

namespace vyx::testing {
namespace {

// Records what the locator tells its sink, one event a string, in order, and the entries the
// window's result list would show.
class RecordingSink : public LocateSink {
 public:
  explicit RecordingSink(const LineDocument& document) : document_(document) {}

  std::vector<std::string> events;
  std::vector<std::u16string> texts;
  std::vector<int> lines;  // 1-based, as a reader of the fixtures counts
  bool failOnResult = false;

  void Found(int line) override {
    if (failOnResult) {
      throw std::bad_alloc();
    }
    events.push_back("found " + std::to_string(line));
    lines.push_back(line + 1);
    std::u16string text;
    AppendResultText(line, document_.Get(line), text);
    texts.push_back(text);
  }
  void Progress(int walked, int lineCount, LocateCounts counts) override {
    events.push_back("progress " + std::to_string(walked) + "/" + std::to_string(lineCount) + " " +
                     std::to_string(counts.found) + "," + std::to_string(counts.blocks));
  }
  void Reset() {
    events.clear();
    texts.clear();
    lines.clear();
  }

 private:
  const LineDocument& document_;
};

std::string Text(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

class BlockLocatorTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) {
      document_.Put(document_.Count(), line);
    }
  }
  void Locate() {
    view_.Reset();
    outcome_ = LocateBlocks(document_, texts_, view_);
  }
  std::string Status() const { return Text(DoneText(outcome_)); }

  MemoryLineDocument document_;
  LocateTexts texts_{u"TAmmunitionDescriptor", u"'WTYP_SMG'", u"]", u"Metre"};
  RecordingSink view_{document_};
  LocateOutcome outcome_;
};

const std::vector<std::u16string> kRifleObject = {
    u"export Ammo_1 is TAmmunitionDescriptor",
    u"(",
    u"    WeaponDescriptionToken = 'WTYP_RIFLE'",
    u"    PorteeMaximale = ((500) * Metre)",
    u"    Traits = [",
    u"    ]",
    u")",
};
const std::vector<std::u16string> kSmgObject = {
    u"export Ammo_2 is TAmmunitionDescriptor",
    u"(",
    u"    WeaponDescriptionToken = 'WTYP_SMG'",
    u"    PorteeMaximale = ((500) * Metre)",
    u"    PorteeMinimale = ((5) * Metre)",
    u"    Traits = [",
    u"    ]",
    u")",
};

TEST_F(BlockLocatorTest, ListsSearchTextLinesOfCompletedQualifyingBlocks) {
  // The rifle object after the SMG one starts a block that never meets 'WTYP_SMG'.
  Load(kSmgObject);
  Load(kRifleObject);
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{4, 5}));
  EXPECT_EQ(view_.texts[0], u"4:     PorteeMaximale = ((500) * Metre)");
  EXPECT_EQ(Status(), "Done (2 of 1).");
}

TEST_F(BlockLocatorTest, ReportsFoundLinesAndProgressInOrder) {
  Load({u"a TAmmunitionDescriptor 'WTYP_SMG'", u"Metre 1", u"] Metre 2", u"tail"});
  Locate();
  const std::vector<std::string> expected = {
      "progress 0/4 0,0",
      "found 1",
      "found 2",
      "progress 4/4 2,1",
  };
  EXPECT_EQ(view_.events, expected);
}

TEST_F(BlockLocatorTest, ReportsProgressOnTheWayThroughALongDocument) {
  for (int i = 0; i < 50'000; ++i) {
    document_.Put(document_.Count(), i % 4 == 0 ? u"start" : i % 4 == 3 ? u"end" : u"value");
  }
  texts_ = {u"start", u"", u"end", u"value"};
  Locate();
  std::vector<std::string> progress;
  for (const std::string& event : view_.events) {
    if (event.rfind("progress", 0) == 0) {
      progress.push_back(event);
    }
  }
  ASSERT_GE(progress.size(), 4u);
  EXPECT_EQ(progress.front(), "progress 0/50000 0,0");
  EXPECT_EQ(progress.back(), "progress 50000/50000 25000,12500");
  // Between the first and the last, the walk moves forward with the counts found so far.
  int walkedBefore = 0;
  for (std::size_t at = 1; at + 1 < progress.size(); ++at) {
    int walked = 0;
    int found = 0;
    int blocks = 0;
    ASSERT_EQ(
        std::sscanf(progress[at].c_str(), "progress %d/50000 %d,%d", &walked, &found, &blocks), 3);
    EXPECT_GT(walked, walkedBefore);
    EXPECT_LT(walked, 50'000);
    EXPECT_EQ(blocks, walked / 4);
    EXPECT_EQ(found, 2 * blocks);
    walkedBefore = walked;
  }
}

TEST_F(BlockLocatorTest, EmptyRequiredTextDoesNothingAtAll) {
  Load(kSmgObject);
  for (std::u16string LocateTexts::*field :
       {&LocateTexts::startBlock, &LocateTexts::endBlock, &LocateTexts::searchText}) {
    LocateTexts texts = texts_;
    texts.*field = u"";
    EXPECT_FALSE(texts.CanLocate());
    const LocateCounts counts = LocateBlocks(document_, texts, view_).counts;
    EXPECT_TRUE(view_.events.empty());
    EXPECT_EQ(counts.found + counts.blocks, 0);
  }
  texts_.searchBlock = u"";
  EXPECT_TRUE(texts_.CanLocate());
}

TEST_F(BlockLocatorTest, EmptyDocumentEndsWithNothingFound) {
  Locate();
  EXPECT_TRUE(view_.lines.empty());
  EXPECT_EQ(Status(), "Done (0 of 0).");
  EXPECT_EQ(view_.events, (std::vector<std::string>{"progress 0/0 0,0", "progress 0/0 0,0"}));
}

TEST_F(BlockLocatorTest, BlockEndsOnlyAfterItsStartLine) {
  // Start, block text and end on one line: the block ends at the next line with the end text.
  Load({u"TAmmunitionDescriptor 'WTYP_SMG' ] Metre", u"Metre", u"x ] Metre", u"Metre"});
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Status(), "Done (3 of 1).");
}

TEST_F(BlockLocatorTest, EmptyBlockTextLetsEveryBlockQualify) {
  Load(kRifleObject);
  Load(kSmgObject);
  texts_.searchBlock = u"";
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{4, 11, 12}));
  EXPECT_EQ(Status(), "Done (3 of 2).");
}

TEST_F(BlockLocatorTest, CompletedBlocksCountEvenWithoutMatches) {
  Load({u"TAmmunitionDescriptor 'WTYP_SMG'", u"]",                          // block 1: no match
        u"TAmmunitionDescriptor 'WTYP_SMG' Metre", u"Metre", u"Metre ]"});  // block 2: three
  Locate();
  EXPECT_EQ(Status(), "Done (3 of 2).");
}

TEST_F(BlockLocatorTest, BlockStillOpenAtTheEndIsNotCounted) {
  Load({u"TAmmunitionDescriptor 'WTYP_SMG'", u"Metre", u"]", u"TAmmunitionDescriptor 'WTYP_SMG'",
        u"Metre"});
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{2}));
  EXPECT_EQ(Status(), "Done (1 of 1).");
}

TEST_F(BlockLocatorTest, BlockWithoutItsTextRunsOnIntoTheNextObjects) {
  // The first object lacks 'WTYP_SMG': its block keeps its first start line, ignores the
  // second start line and the "]" met before the block text, and ends at the "]" after it.
  Load(kRifleObject);
  Load(kSmgObject);
  texts_.searchText = u"Portee";
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{4, 11, 12}));
  EXPECT_EQ(Status(), "Done (3 of 1).");
}

TEST_F(BlockLocatorTest, MatchingIsCaseSensitive) {
  Load({u"TAmmunitionDescriptor 'WTYP_SMG'", u"range in metre", u"in Metre", u"]"});
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{3}));
}

TEST_F(BlockLocatorTest, MatchesCodeUnitsExactlyAroundSurrogates) {
  // Each text is looked for in UTF-16 code units, as the window's strings hold them: a lone
  // surrogate in a line is not U+FFFD, and a lone surrogate in a text matches half of a pair.
  const std::u16string loneLine = u"x \xD800 y";
  struct Case {
    std::u16string line;
    std::u16string searchText;
    bool found;
  };
  const Case cases[] = {
      {loneLine, u"\xFFFD", false},
      {u"x \xFFFD y", u"\xFFFD", true},
      {loneLine, u"\xD800 y", true},
      {u"\xD83D\xDE00", u"\xD83D", true},        // the high half of 😀
      {u"\xD83D\xDE00", u"\xDE00", true},        // the low half
      {u"\xD83D\xDE00", u"\xD83D\xDE00", true},  // the whole pair
      {u"\xD83D\xDE01", u"\xD83D\xDE00", false},
      {loneLine, u"y", true},
  };
  for (std::size_t at = 0; at < std::size(cases); ++at) {
    const Case& c = cases[at];
    SCOPED_TRACE(at);
    document_.Clear();
    Load({u"TAmmunitionDescriptor 'WTYP_SMG'", c.line, u"]"});
    texts_.searchText = c.searchText;
    Locate();
    EXPECT_EQ(view_.lines, c.found ? std::vector<int>{2} : std::vector<int>{});
  }
  // The entry shows the line as the document holds it, lone surrogate included.
  ASSERT_EQ(view_.texts.size(), 1u);
  EXPECT_EQ(view_.texts[0], u"2: " + loneLine);
}

TEST_F(BlockLocatorTest, FailureInTheSinkEndsTheWalk) {
  Load(kSmgObject);
  view_.failOnResult = true;
  EXPECT_THROW(Locate(), std::bad_alloc);
  EXPECT_EQ(view_.events, (std::vector<std::string>{"progress 0/8 0,0"}));
}

TEST(LocateTextsTest, StatusAndEntryTexts) {
  EXPECT_EQ(Text(ProgressText({3, 2})), "Processing (3 of 2)...");
  EXPECT_EQ(Text(DoneText(LocateCounts{0, 12345678})), "Done (0 of 12345678).");
  std::u16string entry = u"kept ";
  AppendResultText(11, u"  x = 1", entry);
  EXPECT_EQ(entry, u"kept 12:   x = 1");
}

}  // namespace
}  // namespace vyx::testing
