#include "LongLineSplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "InputFile.h"
#include "PiecewiseTextReader.h"
#include "ScratchFolder.h"
#include "Utf8.h"

namespace vyx::testing {
namespace {

constexpr std::size_t kLongLine = 8;

struct Split {
  std::string pane;
  std::map<int, std::string> held;
};

// The rule on the whole text at once.
Split Expected(const std::string& text) {
  Split split;
  std::size_t start = 0;
  for (int line = 0;; ++line) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string whole = text.substr(start, end - start);
    if (whole.size() > kLongLine) {
      split.held[line] = whole;
      split.pane += whole.substr(0, Utf8CutLength(whole, kLongLine));
    } else {
      split.pane += whole;
    }
    if (end == text.size()) {
      return split;
    }
    split.pane += '\n';
    start = end + 1;
  }
}

// The same text read from a file in pieces of every size, as a load reads it.
TEST(LongLineSplitter, PiecesOfEverySizeSplitAsTheWholeText) {
  const std::string texts[] = {
      "",
      "short\nlines\nonly\n",
      "0123456789\nab\n0123456789abcdef",            // long first and last, no last break
      "ab\n012345678\n\n012345678\n",                // one byte over, twice, an empty line
      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n",  // é five times: the cut falls on a start
      "1234567\xE2\x82\xAC\xE2\x82\xAC\nx",          // € across the cut
      "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n",
  };
  ScratchFolder folder;
  for (const std::string& text : texts) {
    // The file has CR LF breaks; the pieces have LF.
    std::string file;
    for (char c : text) {
      file += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    WriteBytes(folder / "text.vyx", file);
    const Split expected = Expected(text);
    for (std::size_t piece = 1; piece <= 24; ++piece) {
      SCOPED_TRACE(::testing::PrintToString(text) + ", reads of " + std::to_string(piece));
      InputFile input(folder / "text.vyx");
      PiecewiseTextReader pieces(input, piece);
      LongLineSplitter splitter(kLongLine);
      std::string pane;
      for (std::string_view next = pieces.NextPiece(); !next.empty(); next = pieces.NextPiece()) {
        splitter.Add(next, pieces.PieceLongestLine(), pane);
      }
      splitter.End(pane);
      EXPECT_EQ(pane, expected.pane);
      std::map<int, std::string> held;
      for (const auto& [line, bytes] : splitter.Held()) {
        held[line] = *bytes;
      }
      EXPECT_EQ(held, expected.held);
    }
  }
}

}  // namespace
}  // namespace vyx::testing
