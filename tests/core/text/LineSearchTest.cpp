#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LineSearch.h"

namespace vyx::testing {
namespace {

// Lines given by their spans in the stretch, found by a walk.
class SpanLines {
 public:
  explicit SpanLines(std::vector<std::pair<std::size_t, std::size_t>> spans)
      : spans_(std::move(spans)) {}
  std::size_t Start(int line) const { return spans_[Index(line)].first; }
  std::size_t End(int line) const { return spans_[Index(line)].first + spans_[Index(line)].second; }
  int LineAt(std::size_t offset, int first, int end) const {
    int line = first;
    while (line + 1 < end && Start(line + 1) <= offset) {
      ++line;
    }
    return line;
  }

 private:
  static std::size_t Index(int line) { return static_cast<std::size_t>(line); }
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

// "alpha", "beta", "gamma" and "delta", with between them a break, the rest of a line put back
// shorter ("XY"), and nothing at all.
TEST(FindLineInStretch, AHitCountsOnlyInsideOneLine) {
  const std::string stretch = "alpha\r\nbetaXYgammadelta";
  const SpanLines lines({{0, 5}, {7, 4}, {13, 5}, {18, 5}});
  struct Case {
    const char* text;
    int from;
    int to;
    int found;
  };
  const Case cases[] = {
      {"alpha", 0, 4, 0}, {"beta", 0, 4, 1},
      {"delta", 0, 4, 3}, {"ha\r\nb", 0, 4, 4},  // across a break
      {"XY", 0, 4, 4},                           // in the rest between two lines
      {"aXY", 0, 4, 4},                          // from a line into that rest
      {"amma", 0, 4, 2},  {"ad", 0, 4, 4},       // across lines that touch
      {"a", 1, 4, 1},     {"alpha", 1, 4, 4},    // before the first line searched
      {"delta", 0, 3, 3},                        // after the last line searched
      {"gamma", 2, 3, 2}, {"", 2, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindLineInStretch(stretch, lines, c.from, c.to, SubstringSearch(c.text)), c.found);
  }
}

}  // namespace
}  // namespace vyx::testing
