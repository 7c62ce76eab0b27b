#include "WarmBlocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "LargeMemory.h"

namespace vyx {
namespace {

std::atomic<bool> warmBlocksTaken{false};

// Touching one byte in each small page is enough for the system to supply the whole page.
constexpr std::size_t kPage = 4096;
// How often a toucher tells how far it has come.
constexpr std::size_t kToldEvery = std::size_t{2} << 20;

// A request takes a block at most this much smaller than the block: a file's text in the
// editor is its size less its line breaks' carriage returns, and the block was sized to the file.
constexpr std::size_t kMostUnused = 8;  // an eighth of the block

struct Block {
  char* memory = nullptr;
  std::size_t bytes = 0;
  bool ready = false;
};

}  // namespace

struct WarmBlockSet {
  std::mutex mutex;
  std::condition_variable readyChanged;
  std::vector<Block> blocks;
  std::vector<std::thread> touchers;
  std::atomic<std::size_t> touchedBytes{0};
  std::size_t allBytes = 0;
};

namespace {

// The makers whose blocks a request may take, newest last.
std::mutex registryMutex;
std::vector<std::weak_ptr<WarmBlockSet>>& Registry() {
  static std::vector<std::weak_ptr<WarmBlockSet>> registry;
  return registry;
}

void Touch(WarmBlockSet& shared, std::size_t index) {
  char* memory;
  std::size_t bytes;
  {
    const std::lock_guard<std::mutex> lock(shared.mutex);
    memory = shared.blocks[index].memory;
    bytes = shared.blocks[index].bytes;
  }
  for (std::size_t offset = 0; offset < bytes; offset += kPage) {
    reinterpret_cast<volatile char*>(memory)[offset] = 0;
    if (offset % kToldEvery == 0) {
      shared.touchedBytes.fetch_add(std::min(kToldEvery, bytes - offset),
                                    std::memory_order_relaxed);
    }
  }
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.blocks[index].ready = true;
  shared.readyChanged.notify_all();
}

}  // namespace

WarmBlocks::WarmBlocks(std::size_t bytes, int count) : shared_(std::make_shared<WarmBlockSet>()) {
  if (!warmBlocksTaken.load() || bytes == 0) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    void* memory = MallocLargeBlock(bytes);
    if (memory == nullptr) {
      break;
    }
    shared_->blocks.push_back(Block{static_cast<char*>(memory), bytes, false});
    shared_->allBytes += bytes;
  }
  try {
    for (std::size_t i = 0; i < shared_->blocks.size(); ++i) {
      shared_->touchers.emplace_back(Touch, std::ref(*shared_), i);
    }
  } catch (...) {
    // Without a thread the block is touched by whoever takes it, as it would be anyway.
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    for (std::size_t i = shared_->touchers.size(); i < shared_->blocks.size(); ++i) {
      shared_->blocks[i].ready = true;
    }
  }
  const std::lock_guard<std::mutex> lock(registryMutex);
  Registry().push_back(shared_);
}

WarmBlocks::~WarmBlocks() {
  for (std::thread& toucher : shared_->touchers) {
    toucher.join();
  }
  {
    const std::lock_guard<std::mutex> lock(registryMutex);
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
      const auto maker = it->lock();
      it = maker == nullptr || maker == shared_ ? registry.erase(it) : it + 1;
    }
  }
  for (const Block& block : shared_->blocks) {
    std::free(block.memory);
  }
}

bool WarmBlocks::Ready(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  return shared_->readyChanged.wait_for(lock, wait, [this] {
    for (const Block& block : shared_->blocks) {
      if (!block.ready) {
        return false;
      }
    }
    return true;
  });
}

double WarmBlocks::ReadyShare() const {
  if (shared_->allBytes == 0) {
    return 1;
  }
  return static_cast<double>(shared_->touchedBytes.load(std::memory_order_relaxed)) /
         static_cast<double>(shared_->allBytes);
}

void SetWarmBlocksTaken() noexcept {
  warmBlocksTaken.store(true);
}

void* TakeWarmBlock(std::size_t bytes) noexcept {
  const std::lock_guard<std::mutex> registryLock(registryMutex);
  for (const auto& entry : Registry()) {
    const auto shared = entry.lock();
    if (shared == nullptr) {
      continue;
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (Block& block : shared->blocks) {
      if (block.memory == nullptr || block.bytes < bytes ||
          block.bytes - bytes > block.bytes / kMostUnused) {
        continue;
      }
      shared->readyChanged.wait(lock, [&block] { return block.ready; });
      char* memory = block.memory;
      block.memory = nullptr;
      HandBackUnusedPages(memory, block.bytes, bytes);
      return memory;
    }
  }
  return nullptr;
}

}  // namespace vyx
