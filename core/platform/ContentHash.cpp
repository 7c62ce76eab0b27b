#include "ContentHash.h"

namespace vyx {

void ContentHash::Add(std::string_view bytes) {
  std::uint64_t value = value_;
  for (const char byte : bytes) {
    value = (value ^ static_cast<unsigned char>(byte)) * 0x100000001B3ULL;
  }
  value_ = value;
}

}  // namespace vyx
