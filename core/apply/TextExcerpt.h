#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyx {

// What a list shows of a line: a list lays out the whole text of each row it measures or paints,
// which on a line of many megabytes takes seconds. A line of up to kShownUnits UTF-16 code
// units is shown whole.
inline constexpr std::size_t kShownUnits = 4096;

// A stretch of a text, and where a marked part of the text lies in it.
struct TextExcerpt {
  std::u16string text;
  std::size_t markStart = 0;
  std::size_t markLength = 0;
};

// The text itself when it has at most limit code units. Of a longer one, about limit code units
// from a little before the marked part on (from the start when the mark lies near it), with
// U+2026 (an ellipsis) for each end that was left out; never half of a surrogate pair. The mark
// is cut where the stretch ends.
TextExcerpt ExcerptAround(std::u16string_view text, std::size_t markStart, std::size_t markLength,
                          std::size_t limit = kShownUnits);

// The start of UTF-8 text that holds at least its first `units` UTF-16 code units (all of a
// shorter text), cut at the start of a character: what a list needs of a line to show its start,
// without converting all of it.
std::string_view Utf8Start(std::string_view text, std::size_t units);

}  // namespace vyx
