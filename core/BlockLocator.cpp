#include "BlockLocator.h"

#include <string_view>
#include <type_traits>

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

// Builds the status text in one buffer kept for the whole walk: a search that finds a million
// lines sets it a million times.
std::u16string_view ProgressText(int found, int blocks, std::u16string& text) {
  text.assign(u"Processing (");
  AppendDecimal(text, found);
  text.append(u" of ");
  AppendDecimal(text, blocks);
  text.append(u")...");
  return text;
}

// Ends the result list's update also when a failure passes.
class ResultsUpdate {
 public:
  explicit ResultsUpdate(LocateView& view) : view_(view) { view_.BeginResults(); }
  ~ResultsUpdate() { view_.EndResults(); }
  ResultsUpdate(const ResultsUpdate&) = delete;
  ResultsUpdate& operator=(const ResultsUpdate&) = delete;

 private:
  LocateView& view_;
};

template <typename Search>
void Walk(const LineDocument& document, const LocateTexts& texts, const Search& search,
          LocateView& view) {
  using Line = typename Search::Line;
  const bool anyBlockQualifies = texts.searchBlock.empty();

  // Repainting on every line would cost more than the walk; once per tick shows the same.
  std::uint32_t lastPaintTick = view.TickCount();
  ResultsUpdate update(view);
  view.SetStatusText(u"Processing...");
  view.Repaint();
  const int count = document.Count();
  view.SetProgressPosition(0);
  view.SetProgressMaximum(count);

  BlockState state = BlockState::LookingForStart;
  int start = 0;
  int found = 0;
  int blocks = 0;
  typename Search::Scratch lineText;
  typename Search::Scratch blockLineText;
  std::u16string shownText;
  std::u16string statusText;
  for (int index = 0; index < count; ++index) {
    view.SetProgressPosition(index + 1);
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
      ++blocks;
      view.SetStatusText(ProgressText(found, blocks, statusText));
      state = BlockState::LookingForStart;
      for (int inBlock = start; inBlock <= index; ++inBlock) {
        const Line text = Search::Read(document, inBlock, blockLineText);
        if (search.IsFound(text)) {
          ++found;
          std::u16string_view exact;
          if constexpr (std::is_same_v<Line, std::u16string_view>) {
            exact = text;
          } else {
            exact = document.Read(inBlock, shownText);  // exact also for a lone surrogate
          }
          std::u16string shown;
          shown.reserve(exact.size() + 16);
          AppendDecimal(shown, inBlock + 1);
          shown += u": ";
          shown += exact;
          view.AddResult({std::move(shown), inBlock});
          view.SetStatusText(ProgressText(found, blocks, statusText));
        }
      }
    }
    const std::uint32_t tick = view.TickCount();
    if (tick != lastPaintTick) {
      lastPaintTick = tick;
      view.Repaint();
    }
  }
  view.SetStatusText(u"Done (" + DecimalText16(found) + u" of " + DecimalText16(blocks) + u").");
  view.Repaint();
  view.SetApplyEnabled(found > 0);
}

}  // namespace

void LocateBlocks(const LineDocument& document, const LocateTexts& texts, LocateView& view) {
  if (texts.startBlock.empty() || texts.endBlock.empty() || texts.searchText.empty()) {
    return;
  }
  if (SearchableAsUtf8(texts.startBlock) && SearchableAsUtf8(texts.searchBlock) &&
      SearchableAsUtf8(texts.endBlock) && SearchableAsUtf8(texts.searchText)) {
    Walk(document, texts, Utf8Search(texts), view);
  } else {
    Walk(document, texts, Utf16Search(texts), view);
  }
}

}  // namespace vyx
