#pragma once

#include <span>
#include <string>
#include <string_view>

#include "LineDocument.h"

namespace vyx {

// A line as it was before a change: its 0-based index and its text in UTF-8.
struct LineBefore {
  int line;
  std::string text;
};

inline constexpr int kDiffContextLines = 3;

// The change from the document as it was to the document as it is, as a unified diff: "--- name"
// and "+++ name", then hunks "@@ -first,count +first,count @@" of changed lines ("-" old, "+"
// new) among unchanged ones (" "), with up to `context` unchanged lines around each change.
// Only the lines in `before` can have changed (as after Apply, which keeps the line count); they
// are in ascending line order. Empty when none of them differs from the document.
std::string UnifiedDiff(const LineDocument& now, std::span<const LineBefore> before,
                        std::string_view name, int context = kDiffContextLines);

}  // namespace vyx
