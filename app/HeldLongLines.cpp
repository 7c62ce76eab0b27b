#include "HeldLongLines.h"

#include "TUSynPasSyn.h"
#include "Utf8.h"

namespace vyx {

std::string_view HeldLongLines::StandIn(std::string_view line) {
  return line.substr(0, Utf8CutLength(line, static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes)));
}

int HeldLongLines::NextFrom(int index) const {
  const auto held = lines_.lower_bound(index);
  return held == lines_.end() ? -1 : held->first;
}

const std::string* HeldLongLines::Find(int index) const {
  const auto held = lines_.find(index);
  return held == lines_.end() ? nullptr : held->second.get();
}

void HeldLongLines::TakeOver(Lines lines) {
  lines_ = std::move(lines);
  steps_.clear();
}

void HeldLongLines::Clear() {
  lines_.clear();
  steps_.clear();
}

long HeldLongLines::Change(int index, Bytes bytes) {
  Bytes& held = lines_[index];
  steps_.push_back({index, held, bytes});
  held = std::move(bytes);
  return static_cast<long>(steps_.size() - 1);
}

void HeldLongLines::HistoryStep(long step, bool undone) {
  if (step < 0 || static_cast<std::size_t>(step) >= steps_.size()) {
    return;
  }
  const Step& change = steps_[static_cast<std::size_t>(step)];
  lines_[change.line] = undone ? change.before : change.after;
}

std::shared_ptr<const std::u16string> HeldLongLines::SharedText(int index) const {
  const auto held = lines_.find(index);
  if (held == lines_.end()) {
    return nullptr;
  }
  if (sharedFrom_.lock() == held->second) {
    if (std::shared_ptr<const std::u16string> text = sharedText_.lock()) {
      return text;
    }
  }
  auto text = std::make_shared<std::u16string>();
  AppendUtf16(*held->second, *text);
  sharedFrom_ = held->second;
  sharedText_ = text;
  return text;
}

}  // namespace vyx
