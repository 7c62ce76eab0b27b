// The block locator against a plain walk of the block rules, over small alphabets in which
// start, block, end and search texts meet often; surrogates, U+FFFD and a lone surrogate are
// among the characters, since they decide how the lines are searched. An input whose first
// byte is 80 or above has blocks end at their closing bracket, over an alphabet of brackets,
// quotes and slashes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BlockLocator.h"
#include "FuzzSupport.h"
#include "MemoryLineDocument.h"
#include "ReferenceBrackets.h"

namespace vyx::fuzz {
namespace {

// The low four bits of an input byte pick the character, so many bytes give the same one. Byte 0A
// is taken as the separator before it gets here, which leaves é to bytes such as 1A. D83D followed
// by DE00 forms a pair, while either alone, or DC00 in the wrong place, is a lone surrogate.
constexpr char16_t kAlphabet[16] = {u'a',      u'b',      u'c',      u'A',     u' ',    u'=',
                                    u']',      u'[',      u'.',      u'1',     u'\xE9', u'\xFFFD',
                                    u'\xD83D', u'\xDE00', u'\xDC00', u'\x2028'};

// A lone low surrogate and U+FFFD stand for themselves in the lines' UTF-16 but read alike in
// their UTF-8, which the brackets are followed in.
constexpr char16_t kBracketAlphabet[16] = {u'a', u'b',      u' ',    u'(',     u')', u'[',
                                           u']', u'{',      u'}',    u'\'',    u'"', u'/',
                                           u'/', u'\xFFFD', u'\xE9', u'\xDC00'};

struct Entry {
  std::u16string text;
  int line;
  int blockStart;
};

struct Reference {
  std::vector<Entry> entries;
  int blocks = 0;
  std::optional<vyx::UnclosedBlock> unclosed;
};

// Compares code units, so half of a surrogate pair matches inside the pair. An empty text is found
// in every line, even an empty one.
bool Contains(const std::u16string& line, const std::u16string& text) {
  for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
    if (line.compare(at, text.size(), text) == 0) {
      return true;
    }
  }
  return false;
}

std::u16string Digits(int n) {
  std::u16string text;
  for (const char c : std::to_string(n)) {
    text += static_cast<char16_t>(c);
  }
  return text;
}

std::u16string EntryText(std::size_t line, const std::u16string& text) {
  return Digits(static_cast<int>(line) + 1) + u": " + text;
}

void CountBlock(const std::vector<std::u16string>& lines, const LocateTexts& texts,
                std::size_t start, std::size_t end, Reference& reference) {
  ++reference.blocks;
  for (std::size_t b = start; b <= end; ++b) {
    if (Contains(lines[b], texts.searchText)) {
      reference.entries.push_back(
          {EntryText(b, lines[b]), static_cast<int>(b), static_cast<int>(start)});
    }
  }
}

Reference LocateByEndText(const std::vector<std::u16string>& lines, const LocateTexts& texts) {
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
      state = 0;
      CountBlock(lines, texts, start, i, reference);
    }
  }
  return reference;
}

Reference LocateByBrackets(const std::vector<std::u16string>& lines, const LocateTexts& texts) {
  Reference reference;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!Contains(lines[i], texts.startBlock)) {
      continue;
    }
    const ReferenceBlockEnd end = ReferenceEndOfBlock(lines, i);
    if (end.kind == ReferenceBlockEnd::Open) {
      reference.unclosed = vyx::UnclosedBlock{static_cast<int>(i)};
      break;
    }
    if (end.kind == ReferenceBlockEnd::Mismatched) {
      reference.unclosed = vyx::UnclosedBlock{static_cast<int>(i), static_cast<int>(end.line),
                                              end.metCloser, end.expectedCloser};
      break;
    }
    bool qualifies = texts.searchBlock.empty();
    for (std::size_t b = i; b <= end.line; ++b) {
      qualifies = qualifies || Contains(lines[b], texts.searchBlock);
    }
    if (qualifies) {
      CountBlock(lines, texts, i, end.line, reference);
    }
    i = end.line;
  }
  return reference;
}

class RecordingSink : public LocateSink {
 public:
  void Found(int line) override {
    found.push_back(line);
    foundBlockStarts.push_back(blockStart);
  }
  void BlockCounted(int startLine) override {
    VYX_REQUIRE(startLine > blockStart && startLine >= (found.empty() ? 0 : found.back() + 1),
                "a block counted at line " + std::to_string(startLine) +
                    " does not come after the one before and its lines");
    blockStart = startLine;
    ++blocksCounted;
  }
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
  std::vector<int> foundBlockStarts;
  int blockStart = -1;
  int blocksCounted = 0;
  std::vector<Step> progress;
};

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  const bool endAtBracket = size > 0 && data[0] >= 0x80;
  const char16_t* alphabet = endAtBracket ? kBracketAlphabet : kAlphabet;
  // Segments split at byte 0A: the start, block, end and search texts, then the lines.
  std::vector<std::u16string> segments(1);
  for (std::size_t i = endAtBracket ? 1 : 0; i < size; ++i) {
    if (data[i] == '\n') {
      segments.emplace_back();
    } else {
      segments.back() += alphabet[data[i] & 0xF];
    }
  }
  segments.resize(std::max<std::size_t>(segments.size(), 4));
  const vyx::LocateTexts texts{segments[0], segments[1], segments[2], segments[3], endAtBracket};
  const std::vector<std::u16string> lines(segments.begin() + 4, segments.end());
  vyx::MemoryLineDocument document;
  for (const std::u16string& line : lines) {
    document.Put(document.Count(), line);
  }

  RecordingSink sink;
  sink.lines = document.Count();
  const vyx::LocateOutcome outcome = vyx::LocateBlocks(document, texts, sink);
  const vyx::LocateCounts counts = outcome.counts;
  if (!texts.CanLocate()) {
    VYX_REQUIRE(sink.found.empty() && sink.progress.empty() && counts.found == 0 &&
                    counts.blocks == 0 && !outcome.unclosed,
                "a locate without its texts did something");
    VYX_REQUIRE(texts.startBlock.empty() || (texts.endBlock.empty() && !endAtBracket) ||
                    texts.searchText.empty(),
                "texts that can locate are refused");
    return 0;
  }
  const Reference expected =
      endAtBracket ? LocateByBrackets(lines, texts) : LocateByEndText(lines, texts);
  VYX_REQUIRE(sink.found.size() == expected.entries.size(),
              std::to_string(sink.found.size()) + " lines found, expected " +
                  std::to_string(expected.entries.size()));
  for (std::size_t i = 0; i < expected.entries.size(); ++i) {
    const int line = sink.found[i];
    VYX_REQUIRE(line == expected.entries[i].line, "found line " + std::to_string(line) +
                                                      ", expected " +
                                                      std::to_string(expected.entries[i].line));
    VYX_REQUIRE(sink.foundBlockStarts[i] == expected.entries[i].blockStart,
                "line " + std::to_string(line) + " is told to lie in the block from line " +
                    std::to_string(sink.foundBlockStarts[i]) + ", expected " +
                    std::to_string(expected.entries[i].blockStart));
    std::u16string display;
    vyx::AppendResultText(line, lines[static_cast<std::size_t>(line)], display);
    VYX_REQUIRE(
        display == expected.entries[i].text,
        "the result text is " + Show(display) + ", expected " + Show(expected.entries[i].text));
  }
  const int found = static_cast<int>(expected.entries.size());
  VYX_REQUIRE(
      counts.found == found && counts.blocks == expected.blocks &&
          sink.blocksCounted == expected.blocks,
      "the counts are " + std::to_string(counts.found) + " of " + std::to_string(counts.blocks));
  VYX_REQUIRE(outcome.unclosed == expected.unclosed,
              outcome.unclosed
                  ? "stopped at the block from line " + std::to_string(outcome.unclosed->start) +
                        " (at line " + std::to_string(outcome.unclosed->mismatchLine) + ")"
                  : "did not stop at a block that is not closed");
  const std::u16string totals = Digits(found) + u" of " + Digits(expected.blocks);
  VYX_REQUIRE(vyx::DoneText(counts) == u"Done (" + totals + u").", "the final status text");
  VYX_REQUIRE(
      vyx::DoneText(outcome).starts_with(u"Done (" + totals + u").") &&
          (vyx::DoneText(outcome).size() > totals.size() + 8) == expected.unclosed.has_value(),
      "the final status text of the outcome");
  VYX_REQUIRE(vyx::ProgressText(counts) == u"Processing (" + totals + u")...",
              "the status text on the way");
  VYX_REQUIRE(!sink.progress.empty() && sink.progress.back().walked == document.Count() &&
                  sink.progress.back().counts.found == found &&
                  sink.progress.back().counts.blocks == expected.blocks,
              "the last progress is not the whole document with the final counts");
  return 0;
}
