#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Exception.h"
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

// Megabytes of text with characters and breaks of every length: a bad byte at the very end
// fails the whole read.
TEST(ReadTextLines, ALargeFileReadsExactlyOrFailsAtItsLastByte) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  std::string text = "\xEF\xBB\xBF";
  Spans expected;
  for (int line = 0; text.size() < (std::size_t{5} << 20); ++line) {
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
  text.back() = '\xFF';
  WriteBytes(path, text);
  InputFile file(path);
  EXPECT_THROW(ReadTextLines(file), EEncodingError);
}

// Far more lines than the room first made for them, so that the list moves while it is being
// filled.
TEST(ReadTextLines, AFileOfEmptyLinesOutgrowsTheRoomForItsLines) {
  const ScratchFolder folder;
  const auto path = folder / "text.vyx";
  std::string text;
  Spans expected;
  while (text.size() < (std::size_t{5} << 19)) {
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
  const TextLines lines = ReadTextLines(file);
  EXPECT_EQ(std::string(lines.bytes.begin(), lines.bytes.end()), first + added);
  EXPECT_EQ(SpansOf(lines.lines), (Spans{{3, 5}, {10, 5}, {17, 5}, {24, 7}}));
}
#endif

}  // namespace
}  // namespace vyx::testing
