#include "TrialLineDocument.h"

#include "Exception.h"
#include "Utf8.h"

namespace vyx {

std::u16string_view TrialLineDocument::LineText(int index, std::u16string& scratch) const {
  if (const auto changed = changed_.find(index); changed != changed_.end()) {
    return changed->second.text;
  }
  return base_.Read(index, scratch);
}

std::shared_ptr<const std::u16string> TrialLineDocument::SharedLineText(int index) const {
  if (const auto changed = changed_.find(index); changed != changed_.end()) {
    return std::make_shared<const std::u16string>(changed->second.text);
  }
  return base_.Share(index);
}

std::string_view TrialLineDocument::LineUtf8(int index, std::string& scratch) const {
  if (const auto changed = changed_.find(index); changed != changed_.end()) {
    return changed->second.utf8;
  }
  return base_.ReadUtf8(index, scratch);
}

int TrialLineDocument::FindUtf8(int from, int to, const SubstringSearch& text) const {
  int at = from;
  while (at < to) {
    const int found = base_.FindLine(at, to, text);
    // A changed line before the other document's find may now hold the text, and the find
    // itself may be a changed line that no longer does.
    for (auto changed = changed_.lower_bound(at);
         changed != changed_.end() && changed->first <= found && changed->first < to; ++changed) {
      if (text.FindIn(changed->second.utf8) != SubstringSearch::npos) {
        return changed->first;
      }
    }
    if (found >= to || !changed_.contains(found)) {
      return found;
    }
    at = found + 1;
  }
  return to;
}

void TrialLineDocument::ReplaceLine(int index, std::u16string_view text) {
  ChangedLine& line = changed_[index];
  line.text = text;
  line.utf8.clear();
  AppendUtf8(text, line.utf8);
}

void TrialLineDocument::AppendLine(std::u16string_view /*text*/) {
  throw ESynEditStringList(LineCount());
}

void TrialLineDocument::RemoveAllLines() {
  throw ESynEditStringList(0);
}

void TrialLineDocument::LoadText(ReadableFile& /*file*/) {
  throw ESynEditStringList(0);
}

}  // namespace vyx
