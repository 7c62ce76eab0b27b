#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Recipe.h"

namespace vyx {

// What toml++ 3.3 reads in place of a recipe's own text. Some characters beyond ASCII make it
// undefined behaviour: it classifies them as blanks or not by a table that reaches an
// unreachable branch for many of them (é, λ), wherever it looks for blanks or the end of a
// value, and on some wrong headers and values it assumes what it has not checked. So it is given
// the text with every character beyond ASCII inside quotes or a comment replaced by one ASCII
// letter (lines and columns stay where they were, as it counts characters), and the texts of
// quoted strings that held such characters are taken from the recipe's own text afterwards.
struct ScreenedText {
  std::string ascii;
  // Where the text has what TOML allows nowhere and toml++ must not see: a character beyond
  // ASCII outside quotes and comments or in a multi-line string, bytes that are not UTF-8, a
  // header or inline table that does not start with a key.
  std::optional<TextPosition> faultAt;
  std::string fault;
};

ScreenedText ScreenForToml(std::string_view text);

// The value of the one-line string (basic "..." with its escapes, or literal '...') that stands
// in the text at region, as toml++ reports its place; nothing when it holds no character beyond
// ASCII, so that toml++'s own value is right.
std::optional<std::string> StringFromSource(std::string_view text, const TextRegion& region);

// The byte of the text at a place as toml++ reports it (lines, and columns of characters; a
// byte-order mark at the start is not counted), or the text's size past its end.
std::size_t ByteOffsetOf(std::string_view text, const TextPosition& place);

}  // namespace vyx
