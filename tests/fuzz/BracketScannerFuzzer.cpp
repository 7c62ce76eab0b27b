// The bracket scanner against a plain rule, block after block over the same lines: each block
// begins on the line after the one where the block before it ended, so the scanner must forget
// everything on Reset. The bytes come from a small alphabet in which brackets, quotes and
// slashes meet often, with bytes of UTF-8 sequences and NUL among them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BracketScanner.h"
#include "FuzzSupport.h"
#include "ReferenceBrackets.h"

namespace {

constexpr char kAlphabet[16] = {'(', ')', '[', ']', '{',    '}',    '\'', '"',
                                '/', '/', 'a', ' ', '\xC3', '\xA9', '*',  '\0'};

std::string Where(std::size_t start, std::size_t line) {
  return "the block from line " + std::to_string(start) + ", at line " + std::to_string(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  using LineEnd = vyx::BracketScanner::LineEnd;
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += kAlphabet[data[i] & 0xF];
    }
  }

  vyx::BracketScanner scanner;
  for (std::size_t start = 0; start < lines.size();) {
    const ReferenceBlockEnd expected = ReferenceEndOfBlock(lines, start);
    scanner.Reset();
    std::size_t line = start;
    LineEnd end = LineEnd::Open;
    for (; line < lines.size(); ++line) {
      end = scanner.Scan(lines[line]);
      if (end != LineEnd::Open) {
        break;
      }
    }
    switch (expected.kind) {
      case ReferenceBlockEnd::Open:
        VYX_REQUIRE(end == LineEnd::Open,
                    Where(start, line) + ": ends, but its brackets stay open to the last line");
        return 0;
      case ReferenceBlockEnd::Closed:
        VYX_REQUIRE(
            end == LineEnd::Closed && line == expected.line,
            Where(start, line) + ": expected to close at line " + std::to_string(expected.line));
        break;
      case ReferenceBlockEnd::Mismatched:
        VYX_REQUIRE(end == LineEnd::Mismatched && line == expected.line &&
                        scanner.MetCloser() == expected.metCloser &&
                        scanner.ExpectedCloser() == expected.expectedCloser,
                    Where(start, line) + ": expected " + expected.metCloser + " for " +
                        expected.expectedCloser + " at line " + std::to_string(expected.line));
        break;
    }
    start = line + 1;
  }
  return 0;
}
