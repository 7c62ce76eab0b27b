// The block locator against a plain walk of the block rules, over small alphabets in which
// start, block, end and search texts meet often; surrogates, U+FFFD and a lone surrogate are
// among the characters, since they decide how the lines are searched.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BlockLocator.h"
#include "FuzzSupport.h"
#include "MemoryLineDocument.h"

namespace vyx::fuzz {
namespace {

constexpr char16_t kAlphabet[16] = {u'a',      u'b',      u'c',      u'A',     u' ',    u'=',
                                    u']',      u'[',      u'.',      u'1',     u'\xE9', u'\xFFFD',
                                    u'\xD83D', u'\xDE00', u'\xDC00', u'\x2028'};

struct Entry {
  std::u16string text;
  int line;
};

struct Reference {
  std::vector<Entry> entries;
  int blocks = 0;
};

bool Contains(const std::u16string& line, const std::u16string& text) {
  for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
    if (line.compare(at, text.size(), text) == 0) {
      return true;
    }
  }
  return false;
}

Reference Locate(const std::vector<std::u16string>& lines, const LocateTexts& texts) {
  Reference reference;
  int state = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (state == 0 && Contains(lines[i], texts.startBlock)) {
      state = 1;
      start = i;
    }
    if (state == 1 && (texts.searchBlock.empty() || Contains(lines[i], texts.searchBlock))) {
      state = 2;
    }
    if (state == 2 && Contains(lines[i], texts.endBlock) && i > start) {
      ++reference.blocks;
      state = 0;
      for (std::size_t b = start; b <= i; ++b) {
        if (Contains(lines[b], texts.searchText)) {
          std::u16string display;
          for (const char c : std::to_string(b + 1)) {
            display += static_cast<char16_t>(c);
          }
          reference.entries.push_back({display + u": " + lines[b], static_cast<int>(b)});
        }
      }
    }
  }
  return reference;
}

class RecordingSink : public LocateSink {
 public:
  void Found(int line) override { found.push_back(line); }
  void Progress(int walked, int lineCount, LocateCounts counts) override {
    VYX_REQUIRE(lineCount == lines && walked >= 0 && walked <= lineCount,
                "progress " + std::to_string(walked) + " of " + std::to_string(lineCount) +
                    " in a document of " + std::to_string(lines) + " lines");
    VYX_REQUIRE(progress.empty() ? walked == 0
                                 : walked >= progress.back().walked &&
                                       counts.found >= progress.back().counts.found &&
                                       counts.blocks >= progress.back().counts.blocks,
                "progress does not start at 0 or goes back");
    VYX_REQUIRE(counts.found == static_cast<int>(found.size()),
                "progress counts other lines than those listed");
    progress.push_back({walked, counts});
  }

  struct Step {
    int walked;
    LocateCounts counts;
  };
  int lines = 0;
  std::vector<int> found;
  std::vector<Step> progress;
};

std::u16string Digits(int n) {
  std::u16string text;
  for (const char c : std::to_string(n)) {
    text += static_cast<char16_t>(c);
  }
  return text;
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  // Segments split at byte 0A: the start, block, end and search texts, then the lines.
  std::vector<std::u16string> segments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      segments.emplace_back();
    } else {
      segments.back() += kAlphabet[data[i] & 0xF];
    }
  }
  segments.resize(std::max<std::size_t>(segments.size(), 4));
  const vyx::LocateTexts texts{segments[0], segments[1], segments[2], segments[3]};
  const std::vector<std::u16string> lines(segments.begin() + 4, segments.end());
  vyx::MemoryLineDocument document;
  for (const std::u16string& line : lines) {
    document.Put(document.Count(), line);
  }

  RecordingSink sink;
  sink.lines = document.Count();
  const vyx::LocateCounts counts = vyx::LocateBlocks(document, texts, sink).counts;
  if (!texts.CanLocate()) {
    VYX_REQUIRE(
        sink.found.empty() && sink.progress.empty() && counts.found == 0 && counts.blocks == 0,
        "a locate without its texts did something");
    VYX_REQUIRE(texts.startBlock.empty() || texts.endBlock.empty() || texts.searchText.empty(),
                "texts that can locate are refused");
    return 0;
  }
  const Reference expected = Locate(lines, texts);
  VYX_REQUIRE(sink.found.size() == expected.entries.size(),
              std::to_string(sink.found.size()) + " lines found, expected " +
                  std::to_string(expected.entries.size()));
  for (std::size_t i = 0; i < expected.entries.size(); ++i) {
    const int line = sink.found[i];
    VYX_REQUIRE(line == expected.entries[i].line, "found line " + std::to_string(line) +
                                                      ", expected " +
                                                      std::to_string(expected.entries[i].line));
    std::u16string display;
    vyx::AppendResultText(line, lines[static_cast<std::size_t>(line)], display);
    VYX_REQUIRE(
        display == expected.entries[i].text,
        "the result text is " + Show(display) + ", expected " + Show(expected.entries[i].text));
  }
  const int found = static_cast<int>(expected.entries.size());
  VYX_REQUIRE(
      counts.found == found && counts.blocks == expected.blocks,
      "the counts are " + std::to_string(counts.found) + " of " + std::to_string(counts.blocks));
  const std::u16string totals = Digits(found) + u" of " + Digits(expected.blocks);
  VYX_REQUIRE(vyx::DoneText(counts) == u"Done (" + totals + u").", "the final status text");
  VYX_REQUIRE(vyx::ProgressText(counts) == u"Processing (" + totals + u")...",
              "the status text on the way");
  VYX_REQUIRE(!sink.progress.empty() && sink.progress.back().walked == document.Count() &&
                  sink.progress.back().counts.found == found &&
                  sink.progress.back().counts.blocks == expected.blocks,
              "the last progress is not the whole document with the final counts");
  return 0;
}
