// The editor's tokenizer over the lines of a text: tokens cover each line without gap or overlap
// and never split a character; the per-byte styles say the same as the tokens; and scanning
// restarted at any token boundary, from the state reached there, goes on exactly alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PascalTokenizer.h"
#include "Utf8.h"

namespace vyx::fuzz {
namespace {

using Tokens = std::vector<PascalTokenText>;

std::string Describe(const Tokens& tokens) {
  std::string shown;
  for (const PascalTokenText& token : tokens) {
    shown += std::to_string(static_cast<int>(token.kind)) + ":" + Show(token.text) + " ";
  }
  return shown;
}

void CheckLine(std::string_view line, PascalState start) {
  const std::string where = " in line " + Show(line) + " from state " + std::to_string(start);
  PascalState state = start;
  const Tokens tokens = TokenizeLine(line, state);
  const PascalState end = state;

  std::vector<std::uint8_t> styles(line.size(), 0xFF);
  VYX_REQUIRE(StyleLine(line, start, styles) == end,
              "styling and tokenizing end in different states" + where);

  // Where each character begins, when the line is read left to right as UTF-8 (a byte that
  // begins no well-formed sequence counts as one character).
  std::vector<bool> insideCharacter(line.size() + 1, false);
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = WellFormedSequenceLength(line.substr(at));
    for (std::size_t i = 1; i < length; ++i) {
      insideCharacter[at + i] = true;
    }
    at += length == 0 ? 1 : length;
  }

  std::size_t offset = 0;
  std::vector<std::size_t> boundaries;
  for (const PascalTokenText& token : tokens) {
    VYX_REQUIRE(!token.text.empty(), "an empty token" + where);
    VYX_REQUIRE(static_cast<int>(token.kind) <= static_cast<int>(PascalToken::Assembler),
                "an unknown token kind" + where);
    VYX_REQUIRE(line.substr(offset, token.text.size()) == token.text,
                "the tokens do not spell the line: " + Describe(tokens) + where);
    for (std::size_t i = 0; i < token.text.size(); ++i) {
      VYX_REQUIRE(
          styles[offset + i] == static_cast<std::uint8_t>(token.kind),
          "the style of byte " + std::to_string(offset + i) + " is not its token's" + where);
    }
    VYX_REQUIRE(!insideCharacter[offset],
                "a token begins inside a character: " + Describe(tokens) + where);
    if (offset > 0) {
      boundaries.push_back(offset);
    }
    offset += token.text.size();
  }
  VYX_REQUIRE(offset == line.size(), "the tokens stop short of the line's end" + where);

  // Cut at a boundary: the part before it, scanned alone, gives the tokens before the boundary
  // and a state; the part after it, scanned from that state as a line of its own, gives the rest.
  // At most a few dozen cuts per line, spread over it, to keep each input quick.
  const std::size_t step = boundaries.size() / 24 + 1;
  for (std::size_t index = step; index <= boundaries.size(); index += step) {
    const std::size_t boundary = boundaries[index - 1];
    PascalState middle = start;
    const Tokens head = TokenizeLine(line.substr(0, boundary), middle);
    PascalState finish = middle;
    const Tokens tail = TokenizeLine(line.substr(boundary), finish);
    const Tokens expectedHead(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(index));
    const Tokens expectedTail(tokens.begin() + static_cast<std::ptrdiff_t>(index), tokens.end());
    VYX_REQUIRE(head == expectedHead, "cut at " + std::to_string(boundary) + ", the head is " +
                                          Describe(head) + "instead of " + Describe(expectedHead) +
                                          where);
    VYX_REQUIRE(tail == expectedTail && finish == end,
                "restarted at " + std::to_string(boundary) + " in state " + std::to_string(middle) +
                    ", the rest is " + Describe(tail) + "instead of " + Describe(expectedTail) +
                    where);
  }
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  if (size > 2048) {
    return 0;  // the restart check is quadratic in a line's tokens
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vyx::PascalState state = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(at, end - at);
    CheckLine(line, state);
    vyx::TokenizeLine(line, state);
    at = end + 1;
  }
  return 0;
}
