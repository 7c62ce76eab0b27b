#pragma once

#include <cstdint>

namespace vyx {

// What a load into the editor tells whoever shows it, on the window's thread: now and then, also
// while it waits for the editor to take the text in, how many of the file's bytes it has read.
// What to show of that, and when, is the caller's business.
class LoadProgress {
 public:
  virtual ~LoadProgress() = default;
  virtual void Loaded(std::uint64_t done, std::uint64_t total) = 0;
};

}  // namespace vyx
