#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Exception.h"
#include "FileAccess.h"
#include "ScratchFolder.h"
#include "TextFilePieces.h"
#include "TextLines.h"

namespace vyx::testing {
namespace {

// What the pieces must add up to: the lines SplitIntoLines makes of the same bytes, joined
// with LF; and the lines longer than longLine bytes.
struct Expected {
  std::string joined;
  int lines = 0;
  std::vector<int> longLines;
};

Expected FromWholeFile(std::string_view bytes, std::size_t longLine) {
  const TextLines text = SplitIntoLines(FileBytes(bytes.begin(), bytes.end()));
  Expected expected;
  expected.lines = static_cast<int>(text.lines.size());
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const LineSpan span = text.lines[i];
    if (i > 0) {
      expected.joined += '\n';
    }
    expected.joined.append(text.bytes.data() + span.offset, span.length);
    if (span.length > longLine) {
      expected.longLines.push_back(static_cast<int>(i));
    }
  }
  return expected;
}

// Also checks that each piece names the lines it begins and ends in.
std::string AllPieces(TextFilePieces& pieces) {
  std::string joined;
  while (true) {
    const std::string_view piece = pieces.NextPiece();
    if (piece.empty()) {
      return joined;
    }
    const auto before = static_cast<std::uint64_t>(std::count(joined.begin(), joined.end(), '\n'));
    const auto inside = static_cast<std::uint64_t>(std::count(piece.begin(), piece.end(), '\n'));
    EXPECT_EQ(pieces.PieceFirstLine(), before);
    EXPECT_EQ(pieces.PieceLastLine(), before + inside);
    joined += piece;
  }
}

class TextFilePiecesTest : public ::testing::Test {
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
TEST_F(TextFilePiecesTest, PiecesHoldTheLinesOfTheWholeFileForEveryReadSize) {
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
  constexpr std::size_t kLongLine = 20;
  for (const std::string& text : cases) {
    bool wellFormed = true;
    Expected expected;
    try {
      expected = FromWholeFile(text, kLongLine);
    } catch (const EEncodingError&) {
      wellFormed = false;
    }
    for (std::size_t piece = 1; piece <= 12; ++piece) {
      SCOPED_TRACE(::testing::Message()
                   << "text " << ::testing::PrintToString(text) << ", reads of " << piece);
      InputFile file(File(text));
      TextFilePieces pieces(file, kLongLine, piece);
      if (!wellFormed) {
        EXPECT_THROW(pieces.Check(), EEncodingError);
        continue;
      }
      pieces.Check();
      EXPECT_EQ(pieces.LineCount(), expected.lines);
      EXPECT_EQ(pieces.LongLines(), expected.longLines);
      EXPECT_EQ(pieces.TextBytes(), expected.joined.size());
      EXPECT_EQ(AllPieces(pieces), expected.joined);
    }
  }
}

TEST_F(TextFilePiecesTest, IllFormedBytesFailTheCheckWherever) {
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
      TextFilePieces pieces(file, 100, piece);
      EXPECT_THROW(pieces.Check(), EEncodingError);
    }
  }
}

// A file that another program changes between the two runs: the second gives U+FFFD for what
// is no longer well-formed instead of failing half-way. (Windows lets nobody write a file that
// is open to be loaded.)
#ifndef _WIN32
TEST_F(TextFilePiecesTest, BytesChangedAfterTheCheckBecomeReplacementCharacters) {
  const auto path = File("abc\r\ndef");
  InputFile file(path);
  TextFilePieces pieces(file, 100, 2);
  pieces.Check();
  WriteBytes(path,
             "a\xFF"
             "c\r\nd\xC3");
  EXPECT_EQ(AllPieces(pieces),
            "a\xEF\xBF\xBD"
            "c\nd\xEF\xBF\xBD");
}
#endif

TEST_F(TextFilePiecesTest, ProgressCountsTheBytesRead) {
  const std::string text(1000, 'x');
  InputFile file(File(text));
  TextFilePieces pieces(file, 2000, 300);
  std::vector<std::uint64_t> told;
  pieces.Check([&](std::uint64_t done) { told.push_back(done); });
  EXPECT_EQ(told, (std::vector<std::uint64_t>{300, 600, 900, 1000}));
  std::vector<std::uint64_t> read;
  while (!pieces.NextPiece().empty()) {
    read.push_back(pieces.PieceBytesRead());
  }
  EXPECT_EQ(read, (std::vector<std::uint64_t>{300, 600, 900, 1000}));
}

}  // namespace
}  // namespace vyx::testing
