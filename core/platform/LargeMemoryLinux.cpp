#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "LargeMemory.h"

namespace vyx {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t bytes) {
  return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

// Large blocks go on huge pages where the system offers them: streaming through 100 MB on small
// pages spends most of its time on page faults and address translation, on virtual machines
// more than anywhere. The block is aligned to a huge page so that all of it can use them.
void* AllocateLarge(std::size_t bytes) {
  const std::size_t size = RoundedUp(bytes);
  void* mapped =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    throw std::bad_alloc();
  }
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
  if (aligned > start) {
    ::munmap(mapped, aligned - start);
  }
  const std::uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) {
    ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  }
  void* block = reinterpret_cast<void*>(aligned);
  ::madvise(block, size, MADV_HUGEPAGE);  // only advice: without huge pages all still works
  return block;
}

void FreeLarge(void* memory, std::size_t bytes) noexcept {
  ::munmap(memory, RoundedUp(bytes));
}

void PrepareForWriting(void* block, std::size_t bytes) noexcept {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t last = (start + bytes) & ~(page - 1);
  if (last > first) {
    // Fails on kernels before 5.14: the pages then come when they are first written.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
  }
}

bool PreparesForWriting() noexcept {
  return true;
}

}  // namespace vyx
