#include "BlockLocator.h"

#include <algorithm>
#include <string_view>

#include "BracketScanner.h"
#include "DecimalText.h"
#include "SubstringSearch.h"
#include "Utf8.h"

namespace vyx {
namespace {

enum class BlockState {
  LookingForStart,
  LookingForBlockText,
  LookingForEnd,
  LookingForClosingBracket,
};

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

enum Text { kStartBlock, kSearchBlock, kEndBlock, kSearchText };

// The four texts as UTF-8, searched for by the document in its own bytes, many lines at a time.
class Utf8Search {
 public:
  explicit Utf8Search(const LocateTexts& texts)
      : texts_{SubstringSearch(Utf8(texts.startBlock)), SubstringSearch(Utf8(texts.searchBlock)),
               SubstringSearch(Utf8(texts.endBlock)), SubstringSearch(Utf8(texts.searchText))} {}

  int Find(const LineDocument& document, Text text, int from, int to) const {
    return document.FindLine(from, to, texts_[text]);
  }

 private:
  const SubstringSearch texts_[4];
};

// The lines as UTF-16, in which every text can be searched.
class Utf16Search {
 public:
  explicit Utf16Search(const LocateTexts& texts)
      : texts_{texts.startBlock, texts.searchBlock, texts.endBlock, texts.searchText} {}

  int Find(const LineDocument& document, Text text, int from, int to) const {
    for (int index = from; index < to; ++index) {
      if (document.Read(index, scratch_).find(texts_[text]) != std::u16string_view::npos) {
        return index;
      }
    }
    return to;
  }

 private:
  const std::u16string_view texts_[4];
  mutable std::u16string scratch_;
};

// Each search covers at most this many lines, and the sink hears of the walk's progress once
// per this many lines at least.
constexpr int kProgressLines = 16384;

// Line by line, the walk runs these steps on each line in turn: a line that starts a block is
// also checked for the block text, and a line with the block text for the end (the end line must
// come after the start line, so a one-line block never ends). Each step here searches ahead for
// the next line that moves the state on, which comes to the same. Blocks that end at their
// closing bracket are followed bracket by bracket from the start line on instead, and checked
// for the block text once their end is known; outside blocks both rules only search for the
// start text.
template <typename Search>
LocateOutcome Walk(const LineDocument& document, const LocateTexts& texts, const Search& search,
                   LocateSink& sink) {
  const bool anyBlockQualifies = texts.searchBlock.empty();
  const int count = document.Count();
  LocateOutcome outcome;
  LocateCounts& counts = outcome.counts;
  sink.Progress(0, count, counts);

  const auto countBlock = [&](int start, int end) {
    ++counts.blocks;
    sink.BlockCounted(start);
    for (int inBlock = start;
         (inBlock = search.Find(document, kSearchText, inBlock, end + 1)) <= end; ++inBlock) {
      ++counts.found;
      sink.Found(inBlock);
    }
  };

  BlockState state = BlockState::LookingForStart;
  BracketScanner brackets;
  std::string lineBytes;
  int start = 0;
  int index = 0;  // the lines before it are done
  int nextProgress = kProgressLines;
  while (index < count) {
    const int stop = std::min(count, index + kProgressLines);
    if (state == BlockState::LookingForStart) {
      const int line = search.Find(document, kStartBlock, index, stop);
      index = line;
      if (line < stop) {
        start = line;
        if (texts.endAtBracket) {
          brackets.Reset();
          state = BlockState::LookingForClosingBracket;
        } else {
          state = BlockState::LookingForBlockText;
        }
      }
    } else if (state == BlockState::LookingForBlockText) {
      const int line = anyBlockQualifies ? index : search.Find(document, kSearchBlock, index, stop);
      index = line;
      if (line < stop) {
        state = BlockState::LookingForEnd;
      }
    } else if (state == BlockState::LookingForEnd) {
      const int line = search.Find(document, kEndBlock, std::max(index, start + 1), stop);
      index = line;
      if (line < stop) {
        state = BlockState::LookingForStart;
        countBlock(start, line);
        index = line + 1;
      }
    } else {
      BracketScanner::LineEnd end = BracketScanner::LineEnd::Open;
      for (; index < stop; ++index) {
        end = brackets.Scan(document.ReadUtf8(index, lineBytes));
        if (end != BracketScanner::LineEnd::Open) {
          break;
        }
      }
      if (end == BracketScanner::LineEnd::Mismatched) {
        outcome.unclosed =
            UnclosedBlock{start, index, brackets.MetCloser(), brackets.ExpectedCloser()};
        break;
      }
      if (end == BracketScanner::LineEnd::Closed) {
        state = BlockState::LookingForStart;
        if (anyBlockQualifies || search.Find(document, kSearchBlock, start, index + 1) <= index) {
          countBlock(start, index);
        }
        ++index;
      }
    }
    if (index >= nextProgress && index < count) {
      sink.Progress(index, count, counts);
      nextProgress = index + kProgressLines;
    }
  }
  if (state == BlockState::LookingForClosingBracket && !outcome.unclosed) {
    outcome.unclosed = UnclosedBlock{start};
  }
  sink.Progress(count, count, counts);
  return outcome;
}

}  // namespace

LocateOutcome LocateBlocks(const LineDocument& document, const LocateTexts& texts,
                           LocateSink& sink) {
  if (!texts.CanLocate()) {
    return {};
  }
  if (SearchableAsUtf8(texts.startBlock) && SearchableAsUtf8(texts.searchBlock) &&
      SearchableAsUtf8(texts.endBlock) && SearchableAsUtf8(texts.searchText)) {
    return Walk(document, texts, Utf8Search(texts), sink);
  }
  return Walk(document, texts, Utf16Search(texts), sink);
}

void AppendResultText(int line, std::u16string_view text, std::u16string& out) {
  AppendDecimal(out, static_cast<long long>(line) + 1);
  out += u": ";
  out += text;
}

namespace {

std::u16string CountsText(std::u16string_view before, LocateCounts counts,
                          std::u16string_view after) {
  std::u16string text(before);
  AppendDecimal(text, counts.found);
  text += u" of ";
  AppendDecimal(text, counts.blocks);
  text += after;
  return text;
}

}  // namespace

std::u16string ProgressText(LocateCounts counts) {
  return CountsText(u"Processing (", counts, u")...");
}

std::u16string DoneText(LocateCounts counts) {
  return CountsText(u"Done (", counts, u").");
}

std::u16string DoneText(const LocateOutcome& outcome) {
  std::u16string text = DoneText(outcome.counts);
  if (!outcome.unclosed) {
    return text;
  }
  const UnclosedBlock& block = *outcome.unclosed;
  text += u" The block that starts at line ";
  AppendDecimal(text, static_cast<long long>(block.start) + 1);
  text += u" is not closed";
  if (block.mismatchLine >= 0) {
    text += u": line ";
    AppendDecimal(text, static_cast<long long>(block.mismatchLine) + 1);
    text += u" has ";
    text += static_cast<char16_t>(block.metCloser);
    text += u" where ";
    text += static_cast<char16_t>(block.expectedCloser);
    text += u" was expected";
  }
  text += u'.';
  return text;
}

}  // namespace vyx
