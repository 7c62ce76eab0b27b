#include "BlockLocator.h"

#include <string_view>

#include "DecimalText.h"

namespace vyx {
namespace {

enum class BlockState { LookingForStart, LookingForBlockText, LookingForEnd };

bool Contains(std::u16string_view line, std::u16string_view text) {
  return line.find(text) != std::u16string_view::npos;
}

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

}  // namespace

void LocateBlocks(const LineDocument& document, const LocateTexts& texts, LocateView& view) {
  if (texts.startBlock.empty() || texts.endBlock.empty() || texts.searchText.empty()) {
    return;
  }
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
  std::u16string lineText;
  std::u16string blockLineText;
  std::u16string statusText;
  for (int index = 0; index < count; ++index) {
    view.SetProgressPosition(index + 1);
    const std::u16string_view line = document.Read(index, lineText);
    if (state == BlockState::LookingForStart && Contains(line, texts.startBlock)) {
      state = BlockState::LookingForBlockText;
      start = index;
    }
    if (state == BlockState::LookingForBlockText &&
        (texts.searchBlock.empty() || Contains(line, texts.searchBlock))) {
      state = BlockState::LookingForEnd;
    }
    // The end line must come after the start line, so a one-line block never ends.
    if (state == BlockState::LookingForEnd && index > start && Contains(line, texts.endBlock)) {
      ++blocks;
      view.SetStatusText(ProgressText(found, blocks, statusText));
      state = BlockState::LookingForStart;
      for (int inBlock = start; inBlock <= index; ++inBlock) {
        const std::u16string_view text = document.Read(inBlock, blockLineText);
        if (Contains(text, texts.searchText)) {
          ++found;
          std::u16string shown;
          shown.reserve(text.size() + 16);
          AppendDecimal(shown, inBlock + 1);
          shown += u": ";
          shown += text;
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

}  // namespace vyx
