#include "ApplyRules.h"

#include "FloatingPoint.h"
#include "NumberFormat.h"
#include "NumberReader.h"

namespace vyx {
namespace {

// The number is read from a window of the line no longer than this.
constexpr std::size_t kNumberWindow = 99;

bool CanStartNumber(char16_t c) {
  return c == u'.' || (c >= u'0' && c <= u'9');
}

}  // namespace

LineChange ReplaceAllChange(std::u16string_view line, std::u16string_view searchText,
                            std::u16string_view replaceText) {
  const std::size_t first = searchText.empty() ? std::u16string_view::npos : line.find(searchText);
  if (first == std::u16string_view::npos) {
    return {};
  }
  LineChange change;
  change.start = first;
  std::size_t from = first;
  for (std::size_t found = first; found != std::u16string_view::npos;
       found = line.find(searchText, from)) {
    change.inserted.append(line.substr(from, found - from));
    change.inserted.append(replaceText);
    from = found + searchText.size();
  }
  change.removed = from - first;
  return change;
}

std::u16string ReplaceAll(std::u16string_view line, std::u16string_view searchText,
                          std::u16string_view replaceText) {
  return Spliced(line, ReplaceAllChange(line, searchText, replaceText));
}

std::optional<LineChange> MultiplyNumberAfterChange(std::u16string_view line,
                                                    std::u16string_view searchText,
                                                    long double factor) {
  const std::size_t found = searchText.empty() ? std::u16string_view::npos : line.find(searchText);
  if (found == std::u16string_view::npos) {
    return std::nullopt;
  }
  // The number starts at the first "." or digit after the found text; with none, right after it.
  std::size_t from = found + searchText.size();
  for (std::size_t at = from; at < line.size(); ++at) {
    if (CanStartNumber(line[at])) {
      from = at;
      break;
    }
  }
  const LeadingNumber number = ReadLeadingNumber(line.substr(from, kNumberWindow));
  // Stop 0 means the window was all number: then nothing of the old line after it is kept.
  const std::size_t stop = number.stop == 0 ? line.size() : static_cast<std::size_t>(number.stop);
  LineChange change;
  change.start = from;
  change.inserted = FormatNumber(MultiplyChecked(number.value, factor));
  const std::size_t rest = from + stop - 1;
  change.removed = rest < line.size() ? rest - from : line.size() - from;
  return change;
}

std::optional<std::u16string> MultiplyNumberAfter(std::u16string_view line,
                                                  std::u16string_view searchText,
                                                  long double factor) {
  if (auto change = MultiplyNumberAfterChange(line, searchText, factor)) {
    return Spliced(line, *change);
  }
  return std::nullopt;
}

LineApplied ApplyToLineText(std::u16string_view line, ApplyAction action, const ApplyTexts& texts,
                            long double factor) {
  LineApplied applied;
  if (action == ApplyAction::Replace) {
    applied.change = ReplaceAllChange(line, texts.searchText, texts.replaceText);
    applied.putBack = true;
  } else if (auto change = MultiplyNumberAfterChange(line, texts.searchText, factor)) {
    applied.change = std::move(*change);
    applied.putBack = true;
  }
  return applied;
}

ApplyOutcome ApplyToLines(LineDocument& document, std::span<const int> lines, ApplyAction action,
                          const ApplyTexts& texts) {
  if (lines.empty()) {
    return ApplyOutcome::NothingListed;
  }
  if (action == ApplyAction::None) {
    return ApplyOutcome::NoActionChosen;
  }
  const long double factor =
      action == ApplyAction::Multiply ? ReadMultiplier(texts.multiplyVal) : 0;
  UpdateBracket bracket(document);
  std::u16string scratch;
  for (const int line : lines) {
    const std::u16string_view now = document.Read(line, scratch);
    const LineApplied applied = ApplyToLineText(now, action, texts, factor);
    if (applied.putBack) {
      document.PutChange(line, now, applied.change);
    }
  }
  return ApplyOutcome::Applied;
}

}  // namespace vyx
