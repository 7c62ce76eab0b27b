#include "ReplacementFile.h"

#include <atomic>
#include <random>

namespace vyx {

std::string TemporaryFileName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long seed = [] {
    std::random_device device;
    return (static_cast<unsigned long long>(device()) << 32) ^ device();
  }();
  unsigned long long mixed = (seed + counter++) * 0x9E3779B97F4A7C15ULL;
  mixed ^= mixed >> 29;
  std::string name = ".vyx";
  for (int i = 0; i < 8; ++i) {
    name += "abcdefghijklmnopqrstuvwxyz0123456789"[mixed % 36];
    mixed /= 36;
  }
  return name;
}

}  // namespace vyx
