#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Exception.h"
#include "InputFile.h"
#include "LineSplitter.h"
#include "ScratchFolder.h"
#include "TextFileReader.h"

namespace vyx::testing {
namespace {

using namespace std::string_literals;

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

Spans SpansOf(const LineSpans& lines) {
  Spans spans;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    spans.emplace_back(lines[i].offset, lines[i].length);
  }
  return spans;
}

// The lines of the whole text split at once; nothing for an ill-formed text.
std::optional<Spans> WholeSplit(const std::string& text) {
  try {
    return SpansOf(SplitIntoLines(FileBytes(text.begin(), text.end())).lines);
  } catch (const EEncodingError&) {
    return std::nullopt;
  }
}

// Every cut of these falls somewhere awkward for some step: inside a break of two or more bytes,
// inside a character, inside the byte-order mark, inside or just past a run of eight plain bytes.
const std::string kTexts[] = {
    ""s,
    "\xEF\xBB\xBF"s,
    "\xEF\xBB\xBF"
    "abcdefghijklmnopq"s,
    "a\r\nbb\rccc\n\ndddd\r\n"s,
    "x\r\r\n\n\r"s,
    "0123456789abcdef0123\r\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 and more plain text\r\n"s,
    "plain text then U+2028\xE2\x80\xA8\r\nagain\xE2\x80\xA8\nand\xE2\x80\xA8"
    "end"s,
    "0123456789abcdef0123456789\r"s,
    "0123456789abcdef0123456789abcdef\xC3"s,            // cut short at the very end
    "0123456789abcdef\x80 0123456789abcdef"s,           // a stray continuation byte inside
    "0123456789abcdef0123456789\xE2\x80\r\nabcdefgh"s,  // cut short before a break
};

TEST(LineSplitter, TextArrivingInAnyStepsSplitsAsAWholeOne) {
  for (const std::string& text : kTexts) {
    const std::optional<Spans> expected = WholeSplit(text);
    for (std::size_t step = 1; step <= 13; ++step) {
      SCOPED_TRACE(::testing::PrintToString(text) + ", arriving " + std::to_string(step) +
                   " bytes at a time");
      LineSpans lines;
      LineSplitter splitter(lines, text.size());
      auto split = [&] {
        for (std::size_t arrived = step; arrived < text.size(); arrived += step) {
          // In a new place each time, as a buffer that grows may be.
          const std::string moved = text.substr(0, arrived);
          splitter.SplitArrived(moved.data(), moved.size());
        }
        const std::string whole = text;
        splitter.Finish(whole.data(), whole.size());
      };
      if (!expected) {
        EXPECT_THROW(split(), EEncodingError);
        continue;
      }
      split();
      EXPECT_EQ(SpansOf(lines), *expected);
    }
  }
}

TEST(ReadTextLines, ReadInPiecesOnAnotherThreadGivesTheWholeFileSplit) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  for (const std::string& text : kTexts) {
    const std::optional<Spans> expected = WholeSplit(text);
    for (const std::size_t piece : {1, 2, 3, 5, 8, 13, 4096}) {
      SCOPED_TRACE(::testing::PrintToString(text) + ", pieces of " + std::to_string(piece));
      WriteBytes(path, text);
      InputFile file(path);
      if (!expected) {
        EXPECT_THROW(ReadTextLines(file, piece), EEncodingError);
        continue;
      }
      const TextLines lines = ReadTextLines(file, piece);
      EXPECT_EQ(std::string(lines.bytes.begin(), lines.bytes.end()), text);
      EXPECT_EQ(SpansOf(lines.lines), *expected);
    }
  }
}

// Pieces of the usual size: the file's bytes fill several, and a bad byte in the last one stops
// the reading as well as the split.
TEST(ReadTextLines, AFileOfManyPiecesReadsExactlyOrFailsAtItsLastByte) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  std::string text = "\xEF\xBB\xBF";
  for (int line = 0; text.size() < (std::size_t{5} << 20); ++line) {
    text += "    Field" + std::to_string(line) + " = ((" + std::to_string(line * 7) +
            ") * Metre) \xC3\xA9\xE2\x80\xA8\r\n";
  }
  {
    WriteBytes(path, text);
    InputFile file(path);
    const TextLines lines = ReadTextLines(file);
    EXPECT_TRUE(std::string(lines.bytes.begin(), lines.bytes.end()) == text);
    EXPECT_EQ(SpansOf(lines.lines), *WholeSplit(text));
  }
  text.back() = '\xFF';
  WriteBytes(path, text);
  InputFile file(path);
  EXPECT_THROW(ReadTextLines(file), EEncodingError);
}

// Far more lines than the room first made for them, so that the list moves while it is being
// filled, as the reading thread may be preparing its pages.
TEST(ReadTextLines, AFileOfEmptyLinesOutgrowsTheRoomForItsLines) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  std::string text;
  while (text.size() < (std::size_t{5} << 19)) {  // more than one piece
    text += "x\n\n\r\n";
  }
  WriteBytes(path, text);
  InputFile file(path);
  const TextLines lines = ReadTextLines(file);
  EXPECT_TRUE(std::string(lines.bytes.begin(), lines.bytes.end()) == text);
  EXPECT_EQ(SpansOf(lines.lines), *WholeSplit(text));
}

#ifndef _WIN32
// Another program appends to the file after it was opened: the lines it added are read too.
// (Windows lets no one write to a file while it is open for reading here.)
TEST(ReadTextLines, AFileThatGrewSinceItWasOpenedIsReadToItsEnd) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  const std::string first =
      "\xEF\xBB\xBF"
      "a = 1\r\nb = 2\r\n";
  const std::string added = "c = 3\r\nd\xC3\xA9 = 4";
  WriteBytes(path, first);
  InputFile file(path);
  std::ofstream(path, std::ios::binary | std::ios::app) << added;
  const TextLines lines = ReadTextLines(file, 4);
  EXPECT_EQ(std::string(lines.bytes.begin(), lines.bytes.end()), first + added);
  EXPECT_EQ(SpansOf(lines.lines), *WholeSplit(first + added));
}
#endif

}  // namespace
}  // namespace vyx::testing
