#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "BlockLocator.h"
#include "MemoryLineDocument.h"
#include "Utf8.h"
#include "VyxGenerator.h"

namespace vyx::testing {
namespace {

// Records what the locator tells its sink, one event a string, in order, and the entries the
// window's result list would show.
class RecordingSink : public LocateSink {
 public:
  explicit RecordingSink(const LineDocument& document) : document_(document) {}

  std::vector<std::string> events;
  std::vector<std::u16string> texts;
  std::vector<int> lines;        // 1-based, as a reader of the fixtures counts
  std::vector<int> blockStarts;  // of each entry's block, 1-based
  int blocksCounted = 0;
  bool failOnResult = false;

  void Found(int line) override {
    if (failOnResult) {
      throw std::bad_alloc();
    }
    events.push_back("found " + std::to_string(line));
    lines.push_back(line + 1);
    blockStarts.push_back(blockStart_ + 1);
    std::u16string text;
    AppendResultText(line, document_.Get(line), text);
    texts.push_back(text);
  }
  void BlockCounted(int startLine) override {
    blockStart_ = startLine;
    ++blocksCounted;
  }
  void Progress(int walked, int lineCount, LocateCounts counts) override {
    events.push_back("progress " + std::to_string(walked) + "/" + std::to_string(lineCount) + " " +
                     std::to_string(counts.found) + "," + std::to_string(counts.blocks));
  }
  void Reset() {
    events.clear();
    texts.clear();
    lines.clear();
    blockStarts.clear();
    blocksCounted = 0;
    blockStart_ = -2;  // shows as -1 in an entry that came before any block
  }

 private:
  const LineDocument& document_;
  int blockStart_ = -2;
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

TEST_F(BlockLocatorTest, TellsTheBlockStartOfEachEntry) {
  // By the end text the second object's block runs on from its own start into the third.
  Load(kSmgObject);
  Load(kRifleObject);
  Load(kSmgObject);
  texts_.searchText = u"Portee";
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{4, 5, 12, 19, 20}));
  EXPECT_EQ(view_.blockStarts, (std::vector<int>{1, 1, 9, 9, 9}));
  EXPECT_EQ(view_.blocksCounted, 2);

  texts_.endAtBracket = true;
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{4, 5, 19, 20}));
  EXPECT_EQ(view_.blockStarts, (std::vector<int>{1, 1, 16, 16}));
  EXPECT_EQ(view_.blocksCounted, 2);
  EXPECT_EQ(Status(), "Done (4 of 2).");
}

TEST_F(BlockLocatorTest, ClosingBracketStandsInForTheEndText) {
  Load({u"export A is TAmmunitionDescriptor (", u"    'WTYP_SMG' Metre", u")"});
  texts_.endBlock = u"";
  EXPECT_FALSE(texts_.CanLocate());
  texts_.endAtBracket = true;
  EXPECT_TRUE(texts_.CanLocate());
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{2}));
  for (std::u16string LocateTexts::*field : {&LocateTexts::startBlock, &LocateTexts::searchText}) {
    LocateTexts texts = texts_;
    texts.*field = u"";
    EXPECT_FALSE(texts.CanLocate());
    view_.Reset();
    const LocateOutcome outcome = LocateBlocks(document_, texts, view_);
    EXPECT_TRUE(view_.events.empty());
    EXPECT_EQ(outcome.counts.found + outcome.counts.blocks, 0);
    EXPECT_FALSE(outcome.unclosed);
  }
}

// Each point of the rule that a block ends at its closing bracket, on a small document. The
// lines are numbered from 1 in the comments, as the entries show them.
TEST_F(BlockLocatorTest, BlocksEndAtTheirClosingBracket) {
  struct Case {
    const char* what;
    std::vector<std::u16string> lines;
    std::vector<int> found;
    std::vector<int> blockStarts;
    std::string status;
    std::u16string searchBlock = u"MinMax";
  };
  const Case cases[] = {
      {"the opening bracket on the line after the start line",
       {u"export A is TAmmo", u"(", u"    MinMax = 1", u"    Range = 5", u")"},
       {4},
       {1},
       "Done (1 of 1)."},
      {"a nested object does not end its block",
       {u"export A is TAmmo",                         // 1
        u"(",                                         // 2
        u"    Arme = TDamageTypeRTTI(Family = 'x')",  // 3
        u"    HitRoll = T",                           // 4
        u"    (",                                     // 5
        u"        Range = 1",                         // 6
        u"    )",                                     // 7
        u"    MinMax = 1",                            // 8
        u"    Range = 2",                             // 9
        u")",                                         // 10
        u"Range = 3 outside"},
       {6, 9},
       {1, 1},
       "Done (2 of 1)."},
      {"brackets in quotes and after // do not count",
       {u"export A is TAmmo (",            // 1
        u"    Name = 'a ) b'",             // 2
        u"    Hint = \"c ] d\"",           // 3
        u"    X = 1 // ) closes nothing",  // 4
        u"    MinMax Range",               // 5
        u")",                              // 6
        u"Range after the block"},
       {5},
       {1},
       "Done (1 of 1)."},
      {"a block without the block text ends at its bracket all the same",
       {u"export A is TAmmo",  // 1
        u"(",                  // 2
        u"    Range = 1",      // 3
        u")",                  // 4
        u"export B is TAmmo",  // 5
        u"(",                  // 6
        u"    MinMax = 1",     // 7
        u"    Range = 2",      // 8
        u")"},
       {8},
       {5},
       "Done (1 of 1)."},
      {"the block text counts on the start and the end line, not after the end",
       {u"export A is TAmmo ( MinMax",  // 1
        u"    Range = 1",               // 2
        u")",                           // 3
        u"export B is TAmmo (",         // 4
        u"    Range = 2",               // 5
        u") MinMax",                    // 6
        u"export C is TAmmo (",         // 7
        u"    Range = 3",               // 8
        u")",                           // 9
        u"MinMax"},
       {2, 5},
       {1, 4},
       "Done (2 of 2)."},
      {"start and end on one line; the next start is looked for from the line after",
       {u"export A is TAmmo ( MinMax Range = 1 ) export B is TAmmo (",  // 1
        u"    MinMax Range = 2",                                        // 2
        u")"},
       {1},
       {1},
       "Done (1 of 1)."},
      {"the search text on the start and the end line, each line listed once",
       {u"export A is TAmmo Range (", u"    Range Range MinMax", u") Range"},
       {1, 2, 3},
       {1, 1, 1},
       "Done (3 of 1)."},
      {"an empty block text lets every block qualify, and the end text is not used",
       {u"export A is TAmmo",      // 1
        u"(",                      // 2
        u"    L = [ Range ] end",  // 3
        u"    Range = 1",          // 4
        u")",                      // 5
        u"export B is TAmmo (",    // 6
        u"    Range = 2",          // 7
        u")"},
       {3, 4, 7},
       {1, 1, 6},
       "Done (3 of 2).",
       u""},
      {"the start text within a quote or a comment starts a block",
       {u"Name = 'TAmmo'", u"(", u"    MinMax Range", u")", u"// TAmmo", u"( MinMax Range )"},
       {3, 6},
       {1, 5},
       "Done (2 of 2)."},
      {"closing brackets before the first opening one belong to no bracket of the block",
       {u") ] export A is TAmmo (", u"    MinMax Range", u")"},
       {2},
       {1},
       "Done (1 of 1)."},
      {"a closing bracket of the wrong kind ends the walk; what was found stays",
       {u"export A is TAmmo (",   // 1
        u"    MinMax Range = 1",  // 2
        u")",                     // 3
        u"export B is TAmmo",     // 4
        u"(",                     // 5
        u"    MinMax Range = 2",  // 6
        u"    L = [ 1",           // 7
        u")",                     // 8
        u"export C is TAmmo (",   // 9
        u"    MinMax Range = 3",  // 10
        u")"},
       {2},
       {1},
       "Done (1 of 1). The block that starts at line 4 is not closed: line 8 has ) where ] was "
       "expected."},
      {"a block still open at the end of the document ends the walk",
       {u"export A is TAmmo (",  // 1
        u"    MinMax Range",     // 2
        u")",                    // 3
        u"export B is TAmmo (",  // 4
        u"    MinMax Range",     // 5
        u"    X = (1",           // 6
        u")"},
       {2},
       {1},
       "Done (1 of 1). The block that starts at line 4 is not closed."},
      {"a start line with no opening bracket after it",
       {u"export A is TAmmo (MinMax Range)", u"// TAmmo ends here"},
       {1},
       {1},
       "Done (1 of 1). The block that starts at line 2 is not closed."},
      {"a quote left open does not carry to the next line",
       {u"export A is TAmmo (", u"    Name = 'open ( MinMax Range", u")", u"Range"},
       {2},
       {1},
       "Done (1 of 1)."},
      {"an empty document", {}, {}, {}, "Done (0 of 0)."},
  };
  texts_ = {u"TAmmo", u"", u"end", u"Range", true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    document_.Clear();
    Load(c.lines);
    texts_.searchBlock = c.searchBlock;
    Locate();
    EXPECT_EQ(view_.lines, c.found);
    EXPECT_EQ(view_.blockStarts, c.blockStarts);
    EXPECT_EQ(Status(), c.status);
    ASSERT_FALSE(view_.events.empty());
    EXPECT_EQ(view_.events.back(), "progress " + std::to_string(c.lines.size()) + "/" +
                                       std::to_string(c.lines.size()) + " " +
                                       std::to_string(c.found.size()) + "," +
                                       std::to_string(outcome_.counts.blocks));
  }
}

TEST_F(BlockLocatorTest, BracketsAreFollowedAlsoWhereTheTextsAreSearchedInUtf16) {
  // A lone surrogate in a text has no UTF-8 form, so the lines are searched as UTF-16; the
  // brackets are the same in either form.
  Load({u"export A is TAmmo \xD800 (", u"    ( MinMax Range \xD800 )", u")", u"Range \xD800"});
  texts_ = {u"TAmmo \xD800", u"MinMax", u"", u"Range \xD800", true};
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{2}));
  EXPECT_EQ(Status(), "Done (1 of 1).");
}

// Ammunition objects as a descriptor file holds them, some with a MinMax_inf_MMG object of
// their own, nested objects on lines of their own and within one line, brackets in quoted texts
// and comments, and a weapon whose nested mount holds both texts.
TEST_F(BlockLocatorTest, FindsTheRangesOfTheObjectsThatHoldTheBlockText) {
  document_.LoadFromFile(std::filesystem::path(VYX_LOCATE_FIXTURES) / "ammunition-minmax.vyx");
  texts_ = {u"is TAmmunitionDescriptor", u"MinMax_inf_MMG", u"",
            u"PorteeMaximaleGRU                 = ", true};
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{12, 44, 96}));
  EXPECT_EQ(view_.blockStarts, (std::vector<int>{1, 37, 89}));
  EXPECT_EQ(Status(), "Done (3 of 3).");
  ASSERT_EQ(view_.texts.size(), 3u);
  EXPECT_EQ(view_.texts[1], u"44:     PorteeMaximaleGRU                 = ((1300) * Metre)");

  // By the end text ")" the same counts come from the wrong lines: the first block ends in its
  // nested MinMax_inf_MMG object, and the ones after run on to the next object that has it.
  texts_.endAtBracket = false;
  texts_.endBlock = u")";
  Locate();
  EXPECT_EQ(view_.lines, (std::vector<int>{24, 44, 85}));
  EXPECT_EQ(Status(), "Done (3 of 3).");
}

// A generated file of real size: each ammunition object is one block, so exactly the ranges of
// the objects that hold MinMax_inf_MMG are found, counted here object by object (objects are
// separated by blank lines).
TEST_F(BlockLocatorTest, EachObjectOfAGeneratedFileIsOneBlock) {
  const std::string text = GenerateVyxText(2'000'000, 3, {.nestedBrackets = true});
  std::vector<std::u16string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    std::u16string line;
    AppendUtf16(std::string_view(text).substr(start, end - start), line);
    lines.push_back(std::move(line));
    if (end == std::string::npos) {
      break;
    }
    start = end + 2;
  }
  Load(lines);

  constexpr std::u16string_view kRange = u"PorteeMaximaleGRU                 = ";
  std::vector<int> expected;
  int objects = 0;
  for (std::size_t first = 0; first < lines.size();) {
    std::size_t last = first;
    while (last + 1 < lines.size() && !lines[last + 1].empty()) {
      ++last;
    }
    const auto holds = [&](std::u16string_view part) {
      for (std::size_t at = first; at <= last; ++at) {
        if (lines[at].find(part) != std::u16string::npos) {
          return true;
        }
      }
      return false;
    };
    if (holds(u" is TAmmunitionDescriptor") && holds(u"MinMax_inf_MMG")) {
      ++objects;
      for (std::size_t at = first; at <= last; ++at) {
        if (lines[at].find(kRange) != std::u16string::npos) {
          expected.push_back(static_cast<int>(at) + 1);
        }
      }
    }
    first = last + 2;
  }
  ASSERT_GT(objects, 300);
  ASSERT_GT(expected.size(), static_cast<std::size_t>(objects) / 2);

  texts_ = {u"is TAmmunitionDescriptor", u"MinMax_inf_MMG", u"", std::u16string(kRange), true};
  Locate();
  EXPECT_EQ(view_.lines, expected);
  EXPECT_EQ(Status(),
            "Done (" + std::to_string(expected.size()) + " of " + std::to_string(objects) + ").");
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
