#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

namespace vyx {

struct WarmBlockSet;

// Memory that the program is about to ask for, made ready ahead on other threads.
//
// A component that takes a large buffer in one call (an editor sizing its text and style buffers
// for a whole file) spends that call having the system hand over and clear every page, on a
// virtual machine for seconds, during which its thread can do nothing else. Here the same pages
// are touched on background threads while the caller goes on with other work, and the program's
// operator new hands a ready block to the next request of about its size (TakeWarmBlock).
//
// Blocks come from malloc, so whoever takes one frees it with free() as usual. Blocks no one took
// are freed when the WarmBlocks ends.
class WarmBlocks {
 public:
  // Starts making count blocks of bytes each ready. Makes none where no operator new takes them
  // (see SetWarmBlocksTaken) or where the memory is not to be had.
  WarmBlocks(std::size_t bytes, int count);
  ~WarmBlocks();
  WarmBlocks(const WarmBlocks&) = delete;
  WarmBlocks& operator=(const WarmBlocks&) = delete;

  // Whether every block is ready, waiting at most wait for it.
  bool Ready(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // How much of the blocks' memory is ready, from 0 to 1 (1 also when there are none).
  double ReadyShare() const;

 private:
  std::shared_ptr<WarmBlockSet> shared_;
};

// Called once by a program whose operator new asks TakeWarmBlock for large blocks; until then
// WarmBlocks makes nothing ready, as no one would take it.
void SetWarmBlocksTaken() noexcept;

// A ready block for a request of bytes: one at least that large and at most a little larger,
// whose pages past the request are handed back. Waits for the block's pages if they are still
// being touched. Null when there is none.
void* TakeWarmBlock(std::size_t bytes) noexcept;

}  // namespace vyx
