#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Exception.h"
#include "FailingFile.h"
#include "InputFile.h"
#include "ScratchFolder.h"
#include "TextFileReader.h"

namespace vyx::testing {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

Spans SpansOf(const LineSpans& lines) {
  Spans spans;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    spans.emplace_back(lines[i].offset, lines[i].length);
  }
  return spans;
}

// Megabytes of text with characters and breaks of every length, read whole and, from 8 MB on,
// in pieces split as they arrive, whose ends fall anywhere in a line, a character or a break: a
// bad byte at the very end, or right after one of those ends, fails the whole read.
TEST(ReadTextLines, ALargeFileReadsExactlyOrFailsAtABadByte) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  for (const std::size_t megabytes : {5, 9}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    std::string text = "\xEF\xBB\xBF";
    Spans expected;
    for (int line = 0; text.size() < (megabytes << 20); ++line) {
      const std::string content = "    Field" + std::to_string(line) + " = ((" +
                                  std::to_string(line * 7) + ") * Metre) \xC3\xA9";
      expected.emplace_back(text.size(), content.size());
      text += content + "\xE2\x80\xA8\r\n";  // U+2028 CR LF: one break
    }
    expected.emplace_back(text.size(), 0);
    {
      WriteBytes(path, text);
      InputFile file(path);
      const TextLines lines = ReadTextLines(file);
      EXPECT_TRUE(std::string(lines.bytes.begin(), lines.bytes.end()) == text);
      EXPECT_EQ(SpansOf(lines.lines), expected);
    }
    for (const std::size_t bad : {text.size() - 1, std::size_t{4} << 20}) {
      std::string broken = text;
      broken[bad] = '\xFF';
      WriteBytes(path, broken);
      InputFile file(path);
      EXPECT_THROW(ReadTextLines(file), EEncodingError) << "bad byte at " << bad;
    }
  }
}

// A read that fails part-way through a large file passes its failure on.
TEST(ReadTextLines, AReadFailureInALargeFilePassesOn) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  std::string text;
  while (text.size() < (std::size_t{9} << 20)) {
    text += "    Field = 1\r\n";
  }
  WriteBytes(path, text);
  for (const std::uint64_t failAt : {std::uint64_t{0}, std::uint64_t{5} << 20, text.size() - 1}) {
    FailingFile file(path, 1, failAt);
    EXPECT_THROW(ReadTextLines(file), EReadError) << "failing at " << failAt;
  }
}

// Far more lines than the room first made for them, so that the list moves while it is being
// filled.
TEST(ReadTextLines, AFileOfEmptyLinesOutgrowsTheRoomForItsLines) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  std::string text;
  Spans expected;
  while (text.size() < (std::size_t{9} << 20)) {
    expected.insert(expected.end(), {{text.size(), 1}, {text.size() + 2, 0}, {text.size() + 3, 0}});
    text += "x\n\n\r\n";
  }
  expected.emplace_back(text.size(), 0);
  WriteBytes(path, text);
  InputFile file(path);
  const TextLines lines = ReadTextLines(file);
  EXPECT_TRUE(std::string(lines.bytes.begin(), lines.bytes.end()) == text);
  EXPECT_EQ(SpansOf(lines.lines), expected);
}

#ifndef _WIN32
// Another program appends to the file after it was opened: the lines it added are read too,
// also after a read in pieces. (Windows lets no one write to a file while it is open for reading
// here.)
TEST(ReadTextLines, AFileThatGrewSinceItWasOpenedIsReadToItsEnd) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  for (const std::size_t lines : {2, 1300000}) {
    SCOPED_TRACE(std::to_string(lines) + " lines at first");
    std::string first = "\xEF\xBB\xBF";
    Spans expected;
    for (std::size_t line = 0; line < lines; ++line) {
      expected.emplace_back(first.size(), 5);
      first += "a = 1\r\n";
    }
    const std::string added = "c = 3\r\nd\xC3\xA9 = 4";
    expected.emplace_back(first.size(), 5);
    expected.emplace_back(first.size() + 7, 7);
    WriteBytes(path, first);
    InputFile file(path);
    std::ofstream(path, std::ios::binary | std::ios::app) << added;
    const TextLines text = ReadTextLines(file);
    EXPECT_TRUE(std::string(text.bytes.begin(), text.bytes.end()) == first + added);
    EXPECT_EQ(SpansOf(text.lines), expected);
  }
}
#endif

}  // namespace
}  // namespace vyx::testing
