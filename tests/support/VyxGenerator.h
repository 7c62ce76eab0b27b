#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vyx::testing {

// Realistic VYX text of any size for benchmarks and for tests that need bulk. The output depends
// only on the seed and the target size: the same bytes on every machine and compiler, so that
// figures measured on different days and machines are measured on the same file.
//
// The text is UTF-8 without a byte-order mark, with CR LF between lines and none after the last,
// which is the form the editor itself saves: a generated file (with a mark) survives a load and a
// save byte for byte. It is a run of whole objects, mostly `export Ammo_<n> is
// TAmmunitionDescriptor`, whose fields align "=" in one column, so that the usual locate
// settings find work: blocks from "TAmmunitionDescriptor" through
// "WeaponDescriptionToken            = 'WTYP_SMG'" to a line holding "]", with
// "PorteeMaximale                    = ((N) * Metre)" lines inside them.

// What a generated text holds beyond the plain objects above. Without it the text is what it
// always was for each seed and size, so that figures and tests made on it stay comparable.
struct VyxFeatures {
  // Brackets as real files have them: nested objects on one line, such as
  // `Arme = TDamageTypeRTTI(Family = 'ap' Index = 3)`; MinMax_inf_MMG objects, on lines of
  // their own or on one, in some of the ammunition, most of which also hold a
  // "PorteeMaximaleGRU                 = ((N) * Metre)" line; brackets that close nothing in
  // quoted texts ('...' and "...") and in // comments. Every object still closes at its last
  // line.
  bool nestedBrackets = false;
};

struct VyxTextSize {
  std::uint64_t bytes = 0;
  // Lines as the editor counts them: line breaks plus one, or 0 for no text at all.
  std::uint64_t lines = 0;
};

// The sink receives pieces of about this size; each ends at the end of an object, so a piece
// never splits a line or a UTF-8 sequence.
inline constexpr std::size_t kVyxChunkBytes = std::size_t{1} << 20;

// Streams whole objects to the sink until at least targetBytes were produced (nothing for 0), so
// that a file far larger than memory can be written. Returns the size of the whole text.
VyxTextSize GenerateVyx(std::uint64_t targetBytes, std::uint64_t seed,
                        const std::function<void(std::string_view chunk)>& sink,
                        VyxFeatures features = {});

std::string GenerateVyxText(std::uint64_t targetBytes, std::uint64_t seed = 1,
                            VyxFeatures features = {});

// Writes the text to a file, preceded by the UTF-8 byte-order mark when asked. Returns the size of
// the file (the mark included) and its line count. Throws std::runtime_error naming the path when
// the file cannot be created or written.
VyxTextSize WriteVyxFile(const std::filesystem::path& path, std::uint64_t targetBytes,
                         std::uint64_t seed = 1, bool withByteOrderMark = true,
                         VyxFeatures features = {});

}  // namespace vyx::testing
