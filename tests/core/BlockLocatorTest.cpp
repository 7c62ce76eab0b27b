#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "BlockLocator.h"
#include "MemoryLineDocument.h"

namespace vyx::testing {
namespace {

// Records what the locator does to the window, one event a string, in order.
class RecordingView : public LocateView {
 public:
  std::vector<std::string> events;
  std::vector<ResultEntry> results;
  std::vector<std::uint32_t> ticks;  // given out in turn; the last one repeats
  bool failOnResult = false;

  void BeginResults() override {
    events.push_back("begin results");
    results.clear();
  }
  void AddResult(ResultEntry entry) override {
    if (failOnResult) {
      throw std::bad_alloc();
    }
    results.push_back(std::move(entry));
  }
  void EndResults() override { events.push_back("end results"); }
  void SetStatusText(std::u16string_view text) override {
    events.push_back("status " + std::string(text.begin(), text.end()));
  }
  void SetProgressMaximum(int maximum) override {
    events.push_back("maximum " + std::to_string(maximum));
  }
  void SetProgressPosition(int position) override {
    events.push_back("position " + std::to_string(position));
  }
  void Repaint() override { events.push_back("repaint"); }
  void SetApplyEnabled(bool enabled) override {
    events.push_back(enabled ? "apply on" : "apply off");
  }
  std::uint32_t TickCount() override {
    if (ticks.empty()) {
      return 7;
    }
    const std::uint32_t tick = ticks.front();
    if (ticks.size() > 1) {
      ticks.erase(ticks.begin());
    }
    return tick;
  }

  std::string LastStatus() const {
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
      if (event->rfind("status ", 0) == 0) {
        return event->substr(7);
      }
    }
    return "";
  }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  std::vector<int> Lines() const {
    std::vector<int> lines;
    for (const ResultEntry& entry : results) {
      lines.push_back(entry.line + 1);  // 1-based, as a reader of the fixtures counts
    }
    return lines;
  }
};

class BlockLocatorTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) {
      document_.Put(document_.Count(), line);
    }
  }
  void Locate() { LocateBlocks(document_, texts_, view_); }

  MemoryLineDocument document_;
  LocateTexts texts_{u"TAmmunitionDescriptor", u"'WTYP_SMG'", u"]", u"Metre"};
  RecordingView view_;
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
  EXPECT_EQ(view_.Lines(), (std::vector<int>{4, 5}));
  EXPECT_EQ(view_.results[0].text, u"4:     PorteeMaximale = ((500) * Metre)");
  EXPECT_EQ(view_.results[0].line, 3);
  EXPECT_EQ(view_.LastStatus(), "Done (2 of 1).");
  EXPECT_EQ(view_.Count("apply on"), 1);
  EXPECT_EQ(view_.events.back(), "end results");
}

TEST_F(BlockLocatorTest, ReportsProgressInOrder) {
  Load({u"a TAmmunitionDescriptor 'WTYP_SMG'", u"Metre 1", u"] Metre 2", u"tail"});
  Locate();
  const std::vector<std::string> expected = {
      "begin results",
      "status Processing...",
      "repaint",
      "position 0",
      "maximum 4",
      "position 1",
      "position 2",
      "position 3",
      "status Processing (0 of 1)...",
      "status Processing (1 of 1)...",
      "status Processing (2 of 1)...",
      "position 4",
      "status Done (2 of 1).",
      "repaint",
      "apply on",
      "end results",
  };
  EXPECT_EQ(view_.events, expected);
}

TEST_F(BlockLocatorTest, EmptyRequiredTextDoesNothingAtAll) {
  Load(kSmgObject);
  for (std::u16string LocateTexts::*field :
       {&LocateTexts::startBlock, &LocateTexts::endBlock, &LocateTexts::searchText}) {
    LocateTexts texts = texts_;
    texts.*field = u"";
    LocateBlocks(document_, texts, view_);
    EXPECT_TRUE(view_.events.empty());
  }
}

TEST_F(BlockLocatorTest, EmptyDocumentEndsWithNothingFound) {
  Locate();
  EXPECT_TRUE(view_.results.empty());
  EXPECT_EQ(view_.LastStatus(), "Done (0 of 0).");
  EXPECT_EQ(view_.Count("maximum 0"), 1);
  EXPECT_EQ(view_.Count("apply off"), 1);
  EXPECT_EQ(view_.Count("begin results"), 1);  // the old list is cleared all the same
}

TEST_F(BlockLocatorTest, BlockEndsOnlyAfterItsStartLine) {
  // Start, block text and end on one line: the block ends at the next line with the end text.
  Load({u"TAmmunitionDescriptor 'WTYP_SMG' ] Metre", u"Metre", u"x ] Metre", u"Metre"});
  Locate();
  EXPECT_EQ(view_.Lines(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(view_.LastStatus(), "Done (3 of 1).");
}

TEST_F(BlockLocatorTest, EmptyBlockTextLetsEveryBlockQualify) {
  Load(kRifleObject);
  Load(kSmgObject);
  texts_.searchBlock = u"";
  Locate();
  EXPECT_EQ(view_.Lines(), (std::vector<int>{4, 11, 12}));
  EXPECT_EQ(view_.LastStatus(), "Done (3 of 2).");
}

TEST_F(BlockLocatorTest, CompletedBlocksCountEvenWithoutMatches) {
  Load({u"TAmmunitionDescriptor 'WTYP_SMG'", u"]",                          // block 1: no match
        u"TAmmunitionDescriptor 'WTYP_SMG' Metre", u"Metre", u"Metre ]"});  // block 2: three
  Locate();
  EXPECT_EQ(view_.LastStatus(), "Done (3 of 2).");
}

TEST_F(BlockLocatorTest, BlockStillOpenAtTheEndIsNotCounted) {
  Load({u"TAmmunitionDescriptor 'WTYP_SMG'", u"Metre", u"]", u"TAmmunitionDescriptor 'WTYP_SMG'",
        u"Metre"});
  Locate();
  EXPECT_EQ(view_.Lines(), (std::vector<int>{2}));
  EXPECT_EQ(view_.LastStatus(), "Done (1 of 1).");
}

TEST_F(BlockLocatorTest, BlockWithoutItsTextRunsOnIntoTheNextObjects) {
  // The first object lacks 'WTYP_SMG': its block keeps its first start line, ignores the
  // second start line and the "]" met before the block text, and ends at the "]" after it.
  Load(kRifleObject);
  Load(kSmgObject);
  texts_.searchText = u"Portee";
  Locate();
  EXPECT_EQ(view_.Lines(), (std::vector<int>{4, 11, 12}));
  EXPECT_EQ(view_.LastStatus(), "Done (3 of 1).");
}

TEST_F(BlockLocatorTest, MatchingIsCaseSensitive) {
  Load({u"TAmmunitionDescriptor 'WTYP_SMG'", u"range in metre", u"in Metre", u"]"});
  Locate();
  EXPECT_EQ(view_.Lines(), (std::vector<int>{3}));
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
    EXPECT_EQ(view_.Lines(), c.found ? std::vector<int>{2} : std::vector<int>{});
  }
  // The entry shows the line as the document holds it, lone surrogate included.
  ASSERT_EQ(view_.results.size(), 1u);
  EXPECT_EQ(view_.results[0].text, u"2: " + loneLine);
}

TEST_F(BlockLocatorTest, RepaintsOncePerTickChange) {
  Load({u"a", u"b", u"c", u"d", u"e", u"f"});
  // Read once at the start, then once after each line: two changes during the walk.
  view_.ticks = {100, 100, 100, 101, 101, 101, 102};
  Locate();
  EXPECT_EQ(view_.Count("repaint"), 4);  // "Processing...", two tick changes, "Done"
}

TEST_F(BlockLocatorTest, FailureClosesTheResultListUpdate) {
  Load(kSmgObject);
  view_.failOnResult = true;
  EXPECT_THROW(Locate(), std::bad_alloc);
  EXPECT_EQ(view_.events.back(), "end results");
  EXPECT_EQ(view_.Count("apply on") + view_.Count("apply off"), 0);
}

}  // namespace
}  // namespace vyx::testing
