#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LineChange.h"

namespace vyx {

// A line's text as the editor's buffer holds it: UTF-8, with U+FFFD for a lone surrogate and for
// CR and LF, which the buffer would take for line breaks.
std::string BufferText(std::u16string_view text);

// A change of a line made in the line's bytes as the buffer holds them: where it starts, how
// many bytes it removes and the bytes it puts there. Converting all of a line to UTF-16 and back
// costs more than the rest of an Apply on a line of many megabytes, and a change of the bytes
// themselves leaves the changed characters alone in the editor's history.
struct ByteChange {
  std::size_t start = 0;
  std::size_t removed = 0;
  std::string inserted;
};

// The change of a line whose text is now, in the line's bytes, such that the bytes around it
// and these give BufferText(Spliced(now, change)) without the whole line's conversion. Nothing
// where only that conversion is sure to give them: a change beside a surrogate, a line break in
// the bytes, or bytes that do not match the text where the change lies.
std::optional<ByteChange> ChangeInBytes(std::string_view bytes, std::u16string_view now,
                                        const LineChange& change);

// The bytes of a line whose text is now, with the change made (see ChangeInBytes).
std::optional<std::string> SplicedBytes(std::string_view bytes, std::u16string_view now,
                                        const LineChange& change);

}  // namespace vyx
