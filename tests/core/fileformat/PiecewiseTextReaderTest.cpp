#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Exception.h"
#include "InputFile.h"
#include "PiecewiseTextReader.h"
#include "ScratchFolder.h"
#include "TextFileReader.h"

namespace vyx::testing {
namespace {

// What the pieces must add up to: the lines SplitIntoLines makes of the same bytes, joined
// with LF.
struct Expected {
  std::string joined;
  int lines = 0;
};

Expected FromWholeFile(std::string_view bytes) {
  const TextLines text = SplitIntoLines(FileBytes(bytes.begin(), bytes.end()));
  Expected expected;
  expected.lines = static_cast<int>(text.lines.Count());
  for (std::size_t i = 0; i < text.lines.Count(); ++i) {
    const LineSpan span = text.lines[i];
    if (i > 0) {
      expected.joined += '\n';
    }
    expected.joined.append(text.bytes.data() + span.offset, span.length);
  }
  return expected;
}

// Also checks that each piece tells at least the length, so far, of the longest line it holds
// bytes of.
std::string AllPieces(PiecewiseTextReader& pieces) {
  std::string joined;
  while (true) {
    const std::string_view piece = pieces.NextPiece();
    if (piece.empty()) {
      return joined;
    }
    const std::size_t start = joined.size();
    joined += piece;
    std::size_t longest = 0;
    std::size_t lineStart = joined.rfind('\n', start == 0 ? 0 : start - 1);
    lineStart = lineStart == std::string::npos || start == 0 ? 0 : lineStart + 1;
    while (lineStart < joined.size()) {
      const std::size_t lineEnd = std::min(joined.find('\n', lineStart), joined.size());
      longest = std::max(longest, lineEnd - lineStart);
      lineStart = lineEnd + 1;
    }
    EXPECT_GE(pieces.PieceLongestLine(), longest);
  }
}

class PiecewiseTextReaderTest : public ::testing::Test {
 protected:
  std::filesystem::path File(std::string_view bytes) {
    const auto path = folder_ / "text.vyx";
    WriteBytes(path, bytes);
    return path;
  }

  ScratchFolder folder_;
};

// Every read size from one byte up cuts the text somewhere inside each of these: a break of two
// or more bytes, a character of two to four, the byte-order mark.
TEST_F(PiecewiseTextReaderTest, PiecesHoldTheLinesOfTheWholeFileForEveryReadSize) {
  using namespace std::string_literals;
  const std::string cases[] = {
      ""s,
      "\xEF\xBB\xBF"s,  // the mark alone
      "\xEF\xBB"s,      // a mark cut short is ill-formed
      "a"s,
      "\xEF\xBB\xBF\xEF\xBB\xBF"
      "a"s,                         // the mark once; U+FEFF stays
      "a\r\nbb\rccc\n\ndddd\r\n"s,  // every break, an empty line, a last break
      "x\r\r\n\n\r"s,               // breaks only
      "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
      "end"s,  // é, €, U+1F600
      "a\xE2\x80\xA8"
      "b\xE2\x80\xA8\r\nc\xE2\x80\xA8\n\r"
      "d"s,  // U+2028 alone, with CR LF, LF
      "a\xE2\x80\xA9"
      "b\0"
      "c\xC2\x85"
      "d"s,  // U+2029, NUL, U+0085 are no breaks
      "0123456789abcdef01234\r\nshort\r\n0123456789abcdef012345678\r\nlast"s,
  };
  for (const std::string& text : cases) {
    bool wellFormed = true;
    Expected expected;
    try {
      expected = FromWholeFile(text);
    } catch (const EEncodingError&) {
      wellFormed = false;
    }
    for (std::size_t piece = 1; piece <= 12; ++piece) {
      SCOPED_TRACE(::testing::Message()
                   << "text " << ::testing::PrintToString(text) << ", reads of " << piece);
      InputFile file(File(text));
      PiecewiseTextReader pieces(file, piece);
      if (!wellFormed) {
        EXPECT_THROW(AllPieces(pieces), EEncodingError);
        continue;
      }
      EXPECT_EQ(AllPieces(pieces), expected.joined);
      EXPECT_EQ(pieces.LineCount(), expected.lines);
      EXPECT_EQ(pieces.TextBytes(), expected.joined.size());
    }
  }
}

TEST_F(PiecewiseTextReaderTest, IllFormedBytesFailTheReadWherever) {
  const std::string texts[] = {
      "ab\x80",         // a stray continuation byte, last
      "a\xC3",          // cut short at the end
      "a\xE2\x80\r\n",  // cut short before a break
      "a\xC0\xAF"
      "b",  // an overlong form
      "a\xED\xA0\x80"
      "b",  // an encoded surrogate
      "a\xF4\x90\x80\x80"
      "b",                     // above U+10FFFF
      "abcdefghijklmnop\xFF",  // after a run of plain bytes
  };
  for (const std::string& text : texts) {
    for (std::size_t piece : {1, 3, 7, 4096}) {
      SCOPED_TRACE(::testing::PrintToString(text) + ", reads of " + std::to_string(piece));
      InputFile file(File(text));
      PiecewiseTextReader pieces(file, piece);
      EXPECT_THROW(AllPieces(pieces), EEncodingError);
    }
  }
}

TEST_F(PiecewiseTextReaderTest, PieceBytesReadCountsTheFilesBytes) {
  const std::string text(1000, 'x');
  InputFile file(File(text));
  PiecewiseTextReader pieces(file, 300);
  std::vector<std::uint64_t> read;
  while (!pieces.NextPiece().empty()) {
    read.push_back(pieces.PieceBytesRead());
  }
  EXPECT_EQ(read, (std::vector<std::uint64_t>{300, 600, 900, 1000}));
}

}  // namespace
}  // namespace vyx::testing
