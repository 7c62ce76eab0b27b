#include "BlockLocator.h"

#include <string_view>

#include "DecimalText.h"
#include "Utf8.h"

namespace vyx {
namespace {

enum class BlockState { LookingForStart, LookingForBlockText, LookingForEnd };

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether searching the UTF-8 of the lines gives the same answers as searching their UTF-16.
// UTF-8 is self-synchronising, so a well-formed text occurs in a line's UTF-8 exactly where it
// occurs in its UTF-16, provided the UTF-8 is the line's exact form. It is, except that a lone
// surrogate in the line reads as U+FFFD: only a text holding U+FFFD could then match wrongly. A
// text with a lone surrogate has no UTF-8 form at all (and in UTF-16 can match half a pair).
bool SearchableAsUtf8(std::u16string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit == 0xFFFD || IsLowSurrogate(unit)) {
      return false;
    }
    if (IsHighSurrogate(unit)) {
      if (at + 1 == text.size() || !IsLowSurrogate(text[at + 1])) {
        return false;
      }
      ++at;
    }
  }
  return true;
}

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

// The lines and the four texts as UTF-8, which documents that hold UTF-8 hand out without
// converting a byte.
class Utf8Search {
 public:
  using Line = std::string_view;
  using Scratch = std::string;

  explicit Utf8Search(const LocateTexts& texts)
      : startBlock_(Utf8(texts.startBlock)),
        searchBlock_(Utf8(texts.searchBlock)),
        endBlock_(Utf8(texts.endBlock)),
        searchText_(Utf8(texts.searchText)) {}

  static Line Read(const LineDocument& document, int index, Scratch& scratch) {
    return document.ReadUtf8(index, scratch);
  }
  bool StartsBlock(Line line) const { return Contains(line, startBlock_); }
  bool HasBlockText(Line line) const { return Contains(line, searchBlock_); }
  bool EndsBlock(Line line) const { return Contains(line, endBlock_); }
  bool IsFound(Line line) const { return Contains(line, searchText_); }

 private:
  static bool Contains(Line line, std::string_view text) { return line.find(text) != Line::npos; }

  const std::string startBlock_;
  const std::string searchBlock_;
  const std::string endBlock_;
  const std::string searchText_;
};

// The lines as UTF-16, in which every text can be searched.
class Utf16Search {
 public:
  using Line = std::u16string_view;
  using Scratch = std::u16string;

  explicit Utf16Search(const LocateTexts& texts) : texts_(texts) {}

  static Line Read(const LineDocument& document, int index, Scratch& scratch) {
    return document.Read(index, scratch);
  }
  bool StartsBlock(Line line) const { return Contains(line, texts_.startBlock); }
  bool HasBlockText(Line line) const { return Contains(line, texts_.searchBlock); }
  bool EndsBlock(Line line) const { return Contains(line, texts_.endBlock); }
  bool IsFound(Line line) const { return Contains(line, texts_.searchText); }

 private:
  static bool Contains(Line line, std::u16string_view text) {
    return line.find(text) != Line::npos;
  }

  const LocateTexts& texts_;
};

// The sink hears of the walk's progress once per this many lines at least.
constexpr int kProgressLines = 4096;

template <typename Search>
LocateCounts Walk(const LineDocument& document, const LocateTexts& texts, const Search& search,
                  LocateSink& sink) {
  using Line = typename Search::Line;
  const bool anyBlockQualifies = texts.searchBlock.empty();
  const int count = document.Count();
  LocateCounts counts;
  sink.Progress(0, count, counts);

  BlockState state = BlockState::LookingForStart;
  int start = 0;
  typename Search::Scratch lineText;
  typename Search::Scratch blockLineText;
  for (int index = 0; index < count; ++index) {
    const Line line = Search::Read(document, index, lineText);
    if (state == BlockState::LookingForStart && search.StartsBlock(line)) {
      state = BlockState::LookingForBlockText;
      start = index;
    }
    if (state == BlockState::LookingForBlockText &&
        (anyBlockQualifies || search.HasBlockText(line))) {
      state = BlockState::LookingForEnd;
    }
    // The end line must come after the start line, so a one-line block never ends.
    if (state == BlockState::LookingForEnd && index > start && search.EndsBlock(line)) {
      ++counts.blocks;
      state = BlockState::LookingForStart;
      for (int inBlock = start; inBlock <= index; ++inBlock) {
        if (search.IsFound(Search::Read(document, inBlock, blockLineText))) {
          ++counts.found;
          sink.Found(inBlock);
        }
      }
    }
    if ((index + 1) % kProgressLines == 0) {
      sink.Progress(index + 1, count, counts);
    }
  }
  sink.Progress(count, count, counts);
  return counts;
}

}  // namespace

LocateCounts LocateBlocks(const LineDocument& document, const LocateTexts& texts,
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

}  // namespace vyx
