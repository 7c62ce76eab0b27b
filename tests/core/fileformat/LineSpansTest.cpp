#include "LineSpans.h"

#include <gtest/gtest.h>

#include <vector>

#include "Exception.h"

namespace vyx::testing {
namespace {

constexpr std::size_t kMark = (std::size_t{1} << 24) - 1;  // the first length kept aside
constexpr std::size_t kTerabyte = std::size_t{1} << 40;

void ExpectSame(const LineSpans& spans, const std::vector<LineSpan>& model) {
  ASSERT_EQ(spans.Count(), model.size());
  for (std::size_t i = 0; i < model.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(spans[i].offset, model[i].offset);
    EXPECT_EQ(spans[i].length, model[i].length);
    EXPECT_EQ(spans.Offset(i), model[i].offset);
  }
}

// Lengths on both sides of the one from which a length is kept aside, offsets up to the largest
// that packs; lines that change from short to long and back, in any order.
TEST(LineSpans, HoldEveryOffsetAndLengthTheyAreGiven) {
  const std::vector<LineSpan> given = {
      {0, 0},
      {1, kMark - 1},
      {2, kMark},
      {3, kMark + 1},
      {4, 5},
      {kTerabyte - 1, 0},
      {kTerabyte - 1, kMark},
      {7, std::size_t{1} << 40},
      {8, 123'456'789},
  };
  LineSpans spans;
  std::vector<LineSpan> model;
  for (const LineSpan& span : given) {
    spans.Add(span);
    model.push_back(span);
  }
  ExpectSame(spans, model);

  const std::vector<std::pair<std::size_t, LineSpan>> changes = {
      {2, {20, 7}},          // long to short
      {0, {30, kMark + 9}},  // short to long, before other long ones
      {3, {40, kMark * 3}},  // long to longer
      {4, {50, kMark}},      // short to long between long ones
      {0, {60, 1}},          // and back
      {8, {70, 0}},
  };
  for (const auto& [index, span] : changes) {
    spans.Set(index, span);
    model[index] = span;
    ExpectSame(spans, model);
  }
}

TEST(LineSpans, RefuseAnOffsetOfATerabyteAndKeepTheirLines) {
  LineSpans spans;
  spans.Add({1, 2});
  spans.Add({3, kMark});
  EXPECT_THROW(spans.Add({kTerabyte, 0}), Exception);
  EXPECT_THROW(spans.Add({kTerabyte, kMark}), Exception);
  EXPECT_THROW(spans.Set(0, {kTerabyte, 0}), Exception);
  EXPECT_THROW(spans.Set(1, {kTerabyte + 5, kMark + 1}), Exception);
  ExpectSame(spans, {{1, 2}, {3, kMark}});
}

}  // namespace
}  // namespace vyx::testing
