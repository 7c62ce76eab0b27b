#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecimalText.h"
#include "MemoryLineDocument.h"
#include "UnifiedDiff.h"

namespace vyx::testing {
namespace {

// A document of lines "1" to "count"; Change rewrites line numbers (1-based, as the diff shows
// them) to "N new" and keeps what they held.
class UnifiedDiffTest : public ::testing::Test {
 protected:
  void Make(int count) {
    for (int number = 1; number <= count; ++number) {
      document_.Put(number - 1, DecimalText16(number));
    }
  }
  void Change(std::vector<int> numbers) {
    for (const int number : numbers) {
      before_.push_back({number - 1, DecimalText(number)});
      document_.Put(number - 1, DecimalText16(number) + u" new");
    }
  }
  std::string Diff() { return UnifiedDiff(document_, before_, "f.vyx"); }

  MemoryLineDocument document_;
  std::vector<LineBefore> before_;
};

TEST_F(UnifiedDiffTest, ShowsAChangeAmongThreeLinesOfContextEachSide) {
  Make(20);
  Change({10});
  EXPECT_EQ(Diff(),
            "--- f.vyx\n+++ f.vyx\n"
            "@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+10 new\n 11\n 12\n 13\n");
}

TEST_F(UnifiedDiffTest, ContextStopsAtTheEndsOfTheDocument) {
  Make(4);
  Change({1, 4});
  EXPECT_EQ(Diff(),
            "--- f.vyx\n+++ f.vyx\n"
            "@@ -1,4 +1,4 @@\n-1\n+1 new\n 2\n 3\n-4\n+4 new\n");
}

TEST_F(UnifiedDiffTest, ChangesSixUnchangedLinesApartShareAHunkSevenApartDoNot) {
  Make(30);
  Change({2, 9, 17});  // 6 unchanged lines between 2 and 9, 7 between 9 and 17
  EXPECT_EQ(Diff(),
            "--- f.vyx\n+++ f.vyx\n"
            "@@ -1,12 +1,12 @@\n 1\n-2\n+2 new\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+9 new\n 10\n 11\n 12\n"
            "@@ -14,7 +14,7 @@\n 14\n 15\n 16\n-17\n+17 new\n 18\n 19\n 20\n");
}

TEST_F(UnifiedDiffTest, AdjacentChangesShowAllOldLinesBeforeTheNewOnes) {
  Make(3);
  Change({2, 3});
  EXPECT_EQ(Diff(), "--- f.vyx\n+++ f.vyx\n@@ -1,3 +1,3 @@\n 1\n-2\n-3\n+2 new\n+3 new\n");
}

TEST_F(UnifiedDiffTest, AOneLineRangeHasNoCount) {
  Make(1);
  Change({1});
  EXPECT_EQ(Diff(), "--- f.vyx\n+++ f.vyx\n@@ -1 +1 @@\n-1\n+1 new\n");
}

TEST_F(UnifiedDiffTest, ListedLinesThatKeptTheirTextAreNoChange) {
  Make(10);
  before_ = {{2, "3"}, {5, "6"}};  // listed, but the action left them as they were
  EXPECT_EQ(Diff(), "");
  Change({8});
  EXPECT_EQ(Diff(), "--- f.vyx\n+++ f.vyx\n@@ -5,6 +5,6 @@\n 5\n 6\n 7\n-8\n+8 new\n 9\n 10\n");
}

TEST_F(UnifiedDiffTest, LinesAreUtf8) {
  document_.Put(0, u"Port\u00E9e = 250");
  before_ = {{0,
              "Port\xC3\xA9"
              "e = 500"}};
  EXPECT_EQ(Diff(),
            "--- f.vyx\n+++ f.vyx\n@@ -1 +1 @@\n-Port\xC3\xA9"
            "e = 500\n+Port\xC3\xA9"
            "e = 250\n");
}

}  // namespace
}  // namespace vyx::testing
