#include "NumberRules.h"

#include "FloatingPoint.h"
#include "NumberFormat.h"
#include "NumberReader.h"

namespace vyx {
namespace {

// As in multiply: the number is read from a window of the line no longer than this.
constexpr std::size_t kNumberWindow = 99;

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool CanStartNumber(char16_t c) {
  return c == u'.' || IsDigit(c);
}

// A number in the line: its characters from begin (its "-" included) up to end, and its value.
struct FoundNumber {
  std::size_t begin = 0;
  std::size_t end = 0;
  long double value = 0;
};

std::optional<FoundNumber> NumberAfter(std::u16string_view line, std::u16string_view searchText) {
  const std::size_t found = searchText.empty() ? std::u16string_view::npos : line.find(searchText);
  if (found == std::u16string_view::npos) {
    return std::nullopt;
  }
  const std::size_t afterText = found + searchText.size();
  std::size_t from = afterText;
  while (from < line.size() && !CanStartNumber(line[from])) {
    ++from;
  }
  if (from == line.size()) {
    return std::nullopt;
  }
  const std::u16string_view window = line.substr(from, kNumberWindow);
  const LeadingNumber number = ReadLeadingNumber(window);
  const std::size_t taken = number.stop == 0 ? window.size() : number.stop - 1;
  // "." alone, or "." before an exponent, reads as 0 but is no number that the line holds.
  bool hasDigit = false;
  for (std::size_t at = from; at < from + taken && line[at] != u'e' && line[at] != u'E'; ++at) {
    hasDigit = hasDigit || IsDigit(line[at]);
  }
  if (!hasDigit) {
    return std::nullopt;
  }
  FoundNumber result{from, from + taken, number.value};
  if (from > afterText && line[from - 1] == u'-') {
    result.begin = from - 1;
    result.value = -result.value;
  }
  return result;
}

LineChange Replacing(const FoundNumber& number, std::u16string text) {
  return LineChange{number.begin, number.end - number.begin, std::move(text)};
}

}  // namespace

std::optional<LineChange> NumberRuleChange(std::u16string_view line, std::u16string_view searchText,
                                           NumberRule rule, const NumberOperand& operand) {
  const std::optional<FoundNumber> number = NumberAfter(line, searchText);
  if (!number) {
    return std::nullopt;
  }
  switch (rule) {
    case NumberRule::Add:
      return Replacing(*number, FormatNumber(AddChecked(number->value, operand.value)));
    case NumberRule::Set:
      return Replacing(*number, operand.text);
    case NumberRule::AtLeast:
      return number->value < operand.value ? Replacing(*number, operand.text) : LineChange{};
    case NumberRule::AtMost:
      return number->value > operand.value ? Replacing(*number, operand.text) : LineChange{};
  }
  return std::nullopt;
}

}  // namespace vyx
