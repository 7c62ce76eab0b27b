#include "BatchApply.h"

#include "FloatingPoint.h"
#include "NumberFormat.h"
#include "NumberReader.h"

namespace vyx {
namespace {

// The number is read from a window of the line no longer than this.
constexpr std::size_t kNumberWindow = 99;

// A sign does not count: in "= -5" the number starts at the 5 and the minus stays in the line.
bool CanStartNumber(char16_t c) {
  return c == u'.' || (c >= u'0' && c <= u'9');
}

}  // namespace

std::u16string ReplaceAll(std::u16string_view line, std::u16string_view searchText,
                          std::u16string_view replaceText) {
  if (searchText.empty()) {
    return std::u16string(line);
  }
  std::u16string result;
  std::size_t from = 0;
  for (std::size_t found = line.find(searchText); found != std::u16string_view::npos;
       found = line.find(searchText, from)) {
    result.append(line.substr(from, found - from));
    result.append(replaceText);
    from = found + searchText.size();
  }
  result.append(line.substr(from));
  return result;
}

std::optional<std::u16string> MultiplyNumberAfter(std::u16string_view line,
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
  const std::u16string product = FormatNumber(MultiplyChecked(number.value, factor));
  std::u16string result;
  result.reserve(line.size() + product.size());
  result.append(line.substr(0, from));
  result.append(product);
  const std::size_t rest = from + stop - 1;
  if (rest < line.size()) {
    result.append(line.substr(rest));
  }
  return result;
}

ApplyOutcome ApplyToLines(LineDocument& document, std::span<const int> lines, ApplyAction action,
                          const ApplyTexts& texts) {
  if (lines.empty()) {
    return ApplyOutcome::NothingListed;
  }
  if (action == ApplyAction::None) {
    return ApplyOutcome::NoActionChosen;
  }
  UpdateBracket bracket(document);
  std::u16string scratch;
  if (action == ApplyAction::Replace) {
    for (const int line : lines) {
      document.Put(line,
                   ReplaceAll(document.Read(line, scratch), texts.searchText, texts.replaceText));
    }
  } else {
    const long double factor = ReadMultiplier(texts.multiplyVal);
    for (const int line : lines) {
      // A line without the search text is left alone, not even put back.
      if (auto product =
              MultiplyNumberAfter(document.Read(line, scratch), texts.searchText, factor)) {
        document.Put(line, *product);
      }
    }
  }
  return ApplyOutcome::Applied;
}

}  // namespace vyx
