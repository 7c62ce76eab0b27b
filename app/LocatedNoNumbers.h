#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vyx {

// How many of the lines that Locate listed have no number after the search text, counted as
// Locate lists them, from the bytes it reads for the list anyway. Apply asks about such lines
// before a multiply; counting them again reads every listed line once more: Apply in the 100 MB
// job took 127 ms so and 108 ms with Locate's count (medians of 5 interleaved runs).
class LocatedNoNumbers {
 public:
  // A Locate with this search text begins.
  void Begin(std::u16string_view searchText);
  // Each line it lists, as the document's UTF-8.
  void Listed(std::string_view line);
  // The Locate is over; the document is at this revision.
  void End(std::uint64_t revision);

  // The count, where the document is still at the revision Locate saw and the search text is
  // the one it counted with; else nothing, and the lines must be looked at.
  std::optional<std::size_t> CountFor(std::uint64_t revision, std::u16string_view searchText) const;

 private:
  std::u16string searchText_;
  std::string searchUtf8_;
  bool counting_ = false;  // the search text is one whose UTF-8 tells
  std::size_t count_ = 0;
  std::optional<std::uint64_t> revision_;
};

}  // namespace vyx
