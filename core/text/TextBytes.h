#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vyx::text_bytes {

// Eight bytes of a text at a time: most of a VYX file is plain ASCII between line breaks, and
// only the other bytes need a closer look.

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t ZeroBytes(std::uint64_t block) {
  return (block - kOnes) & ~block & kHighBits;
}

// Flags the eight bytes that are non-ASCII, CR or LF, where something needs a closer look. A
// borrow in ZeroBytes can flag a byte wrongly, but only on the more significant side of a byte
// that is flagged rightly: the least significant flag is always right.
inline std::uint64_t SpecialBytes(const unsigned char* bytes) {
  std::uint64_t block;
  std::memcpy(&block, bytes, 8);
  return (block & kHighBits) | ZeroBytes(block ^ (0x0A * kOnes)) |
         ZeroBytes(block ^ (0x0D * kOnes));
}

// How many plain bytes the block surely begins with, given its SpecialBytes (not 0).
inline std::size_t PlainLead(std::uint64_t special) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(special)) / 8;
  } else {
    return 0;  // the first byte is the most significant: its flag may be wrong, look at it
  }
}

// U+2028, the line separator, which ends a line as CR and LF do.
inline bool IsLineSeparator(const unsigned char* bytes) {
  return bytes[0] == 0xE2 && bytes[1] == 0x80 && bytes[2] == 0xA8;
}

}  // namespace vyx::text_bytes
