#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LineDocument.h"
#include "SubstringSearch.h"

namespace vyx {

// A place in the document: a line and a byte offset in its UTF-8 text.
struct TextPlace {
  int line = 0;
  std::size_t offset = 0;
};

// An occurrence of the searched text: its line, and where it starts and how long it is in the
// line's UTF-8 bytes.
struct FoundText {
  int line = 0;
  std::size_t start = 0;
  std::size_t length = 0;

  bool operator==(const FoundText&) const = default;
};

// The search of an editor's find bar: from a place to the next or the previous occurrence of a
// text, going round the document's end once. Without matchCase the letters A to Z are found in
// either case; every other character, including letters beyond ASCII, only as it is written.
class DocumentSearch {
 public:
  // text is UTF-8; an empty text is never found.
  DocumentSearch(std::string_view text, bool matchCase);

  // The first occurrence that starts at `from` or after it; else, from the top, the first one.
  std::optional<FoundText> Next(const LineDocument& document, TextPlace from) const;
  // The last occurrence that starts before `from`; else, from the bottom, the last one.
  std::optional<FoundText> Previous(const LineDocument& document, TextPlace from) const;

 private:
  // Where the text occurs in the line first at or after `from`, or last before `before`.
  std::size_t FirstIn(std::string_view line, std::size_t from) const;
  std::size_t LastIn(std::string_view line, std::size_t before) const;
  bool OccursAt(std::string_view line, std::size_t at) const;
  // The occurrence that starts there, or nothing for npos.
  std::optional<FoundText> At(int line, std::size_t start) const;
  // The first line from `from` up to `to` (not included) that holds the text; `to` when none.
  int NextLineWithText(const LineDocument& document, int from, int to) const;

  std::string text_;
  bool matchCase_;
  SubstringSearch search_;
};

}  // namespace vyx
