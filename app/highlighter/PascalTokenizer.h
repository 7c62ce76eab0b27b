#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vyx {

// The token kinds of the editor's Pascal colouring. The values double as the editor's style
// numbers, so they must stay 0 to 11 in this order.
enum class PascalToken : std::uint8_t {
  Space,
  Comment,
  Directive,
  Key,
  Identifier,
  Number,
  Float,
  Hex,
  String,
  Char,
  Symbol,
  Assembler,
};

// What the tokenizer carries from the end of one line to the start of the next: an open comment
// or directive, an assembler block, a property or exports declaration. 0 is the state at the
// start of a document; other values are opaque, but equal states mean equal tokenizing of
// everything that follows, which lets the editor stop restyling at the first line whose end
// state did not change.
using PascalState = std::uint32_t;

// Writes one token kind per byte of line (UTF-8, without its line break) into styles, which must
// have the same size, starting in the state the previous line ended in; returns the state at the
// end of this line. Allocates nothing.
PascalState StyleLine(std::string_view line, PascalState state, std::span<std::uint8_t> styles);

// One token of a line: consecutive bytes of the same kind that form one token.
struct PascalTokenText {
  PascalToken kind;
  std::string text;

  friend bool operator==(const PascalTokenText&, const PascalTokenText&) = default;
};

// The tokens of one line, for tests and tools. Reads the state the previous line ended in from
// state and leaves the state at the end of this line there.
std::vector<PascalTokenText> TokenizeLine(std::string_view line, PascalState& state);

}  // namespace vyx
