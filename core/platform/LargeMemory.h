#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace vyx {

// Memory for a block of many megabytes, such as a whole file, set up to be streamed through
// quickly. Throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes) noexcept;

// A block of many megabytes that free() frees, backed by huge pages where the system offers them:
// aligned to a huge page, so that all of it can lie on them. Null when the memory is not to be had.
void* MallocLargeBlock(std::size_t bytes) noexcept;

// Hands blocks of a few megabytes and more to AllocateLarge, smaller ones to the usual heap.
template <typename T>
class LargeAllocator {
 public:
  using value_type = T;

  LargeAllocator() noexcept = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    if (IsLarge(count)) {
      return static_cast<T*>(AllocateLarge(count * sizeof(T)));
    }
    return std::allocator<T>().allocate(count);
  }

  void deallocate(T* memory, std::size_t count) noexcept {
    if (IsLarge(count)) {
      FreeLarge(memory, count * sizeof(T));
    } else {
      std::allocator<T>().deallocate(memory, count);
    }
  }

  friend bool operator==(const LargeAllocator&, const LargeAllocator&) noexcept { return true; }

 private:
  static constexpr std::size_t kLargeBytes = std::size_t{4} << 20;
  static bool IsLarge(std::size_t count) { return count * sizeof(T) >= kLargeBytes; }
};

// A whole file's bytes.
using FileBytes = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace vyx
