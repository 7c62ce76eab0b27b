#include "WarmBlocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace vyx::testing {
namespace {

constexpr std::size_t kBlock = std::size_t{8} << 20;

// Before any operator new takes them, making blocks ready would only cost memory and time.
TEST(WarmBlocks, NothingIsMadeReadyUntilAHeapTakesBlocks) {
  WarmBlocks blocks(kBlock, 2);
  EXPECT_TRUE(blocks.Ready());
  EXPECT_EQ(blocks.ReadyShare(), 1.0);
  EXPECT_EQ(TakeWarmBlock(kBlock), nullptr);
}

TEST(WarmBlocks, EachReadyBlockGoesToOneRequestOfAboutItsSize) {
  SetWarmBlocksTaken();
  WarmBlocks blocks(kBlock, 2);
  EXPECT_TRUE(blocks.Ready(std::chrono::seconds(30)));
  EXPECT_EQ(blocks.ReadyShare(), 1.0);

  // Too large, or so much smaller that most of the block would lie unused.
  EXPECT_EQ(TakeWarmBlock(kBlock + 1), nullptr);
  EXPECT_EQ(TakeWarmBlock(kBlock / 2), nullptr);

  const std::size_t request = kBlock - kBlock / 16;
  void* first = TakeWarmBlock(request);
  void* second = TakeWarmBlock(kBlock);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(TakeWarmBlock(request), nullptr);
  // The taker's to write all of and to free.
  std::memset(first, 'x', request);
  std::memset(second, 'y', kBlock);
  std::free(first);
  std::free(second);
}

TEST(WarmBlocks, BlocksNoOneTookAreGoneWithTheirMaker) {
  SetWarmBlocksTaken();
  {
    WarmBlocks blocks(kBlock, 1);
    EXPECT_TRUE(blocks.Ready(std::chrono::seconds(30)));
  }
  EXPECT_EQ(TakeWarmBlock(kBlock), nullptr);
}

}  // namespace
}  // namespace vyx::testing
