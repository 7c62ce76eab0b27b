// The program's operator new and delete: the usual heap, except that blocks of several
// megabytes are given back to the system when freed and are backed by huge pages where the
// system offers them.
//
// The editor component keeps its text, its styles and its line table in such blocks, and fills
// them as it loads a file: on small pages that costs a page fault every 4 KB, on a virtual
// machine most of the load's time. Only large blocks are advised, as a huge page that is mostly
// unused would cost memory. Blocks are freed with free() whatever their size, so memory that
// reaches here from any other allocator is freed the same way as before.

#include <malloc.h>

#include <cstdlib>
#include <new>

#include "LargeMemory.h"

namespace {

constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

// Blocks this large get a mapping of their own, which free() hands back to the system at once.
// The library would otherwise raise this threshold after the first such block is freed, and
// keep the next file's buffers in its heap.
const bool kLargeBlocksMapped = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock)) != 0;

void* Allocate(std::size_t bytes) noexcept {
  if (bytes < kLargeBlock) {
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  return vyx::MallocLargeBlock(bytes);
}

void* AllocateOrThrow(std::size_t bytes) {
  while (true) {
    if (void* block = Allocate(bytes)) {
      return block;
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

}  // namespace

void* operator new(std::size_t bytes) {
  return AllocateOrThrow(bytes);
}
void* operator new[](std::size_t bytes) {
  return AllocateOrThrow(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return AllocateOrThrow(bytes);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return AllocateOrThrow(bytes);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
