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

// Has the system supply the whole pages of [block, block + bytes) now, on the calling thread,
// without changing what they hold, so that a thread that fills them later does not stop for each.
// Only where PreparesForWriting() says so; elsewhere it does nothing.
void PrepareForWriting(void* block, std::size_t bytes) noexcept;
bool PreparesForWriting() noexcept;

// Hands blocks of a few megabytes and more to AllocateLarge, smaller ones to the usual heap. The
// batch tool's whole job on a 100 MB file takes 134 ms with it and 163 ms without (medians of 6
// interleaved runs), the tool on a 5 MB file 13 against 15 ms: a file's bytes and its list of
// lines are filled once from fresh memory at each load.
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
