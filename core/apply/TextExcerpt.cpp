#include "TextExcerpt.h"

#include <algorithm>

#include "Utf8.h"

namespace vyx {
namespace {

constexpr char16_t kEllipsis = u'\u2026';

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The position moved back off the second half of a surrogate pair.
std::size_t AtCharacterStart(std::u16string_view text, std::size_t at) {
  return at > 0 && at < text.size() && IsLowSurrogate(text[at]) ? at - 1 : at;
}

}  // namespace

TextExcerpt ExcerptAround(std::u16string_view text, std::size_t markStart, std::size_t markLength,
                          std::size_t limit) {
  markStart = std::min(markStart, text.size());
  markLength = std::min(markLength, text.size() - markStart);
  if (text.size() <= limit) {
    return {std::u16string(text), markStart, markLength};
  }
  // Some context before the mark, so that the reader sees what the marked part follows.
  const std::size_t context = limit / 4;
  std::size_t begin = markStart > context ? markStart - context : 0;
  begin = AtCharacterStart(text, std::min(begin, text.size() - limit));
  const std::size_t end = AtCharacterStart(text, begin + limit);

  TextExcerpt excerpt;
  excerpt.text.reserve(end - begin + 2);
  if (begin > 0) {
    excerpt.text += kEllipsis;
  }
  const std::size_t shift = excerpt.text.size();
  excerpt.text += text.substr(begin, end - begin);
  if (end < text.size()) {
    excerpt.text += kEllipsis;
  }
  const std::size_t markEnd = std::min(markStart + markLength, end);
  excerpt.markStart = std::min(markStart, end) - begin + shift;
  excerpt.markLength = markEnd > markStart ? markEnd - markStart : 0;
  return excerpt;
}

std::string_view Utf8Start(std::string_view text, std::size_t units) {
  // A code unit takes at most three bytes (a pair four), and the cut may go back by three.
  return text.substr(0, Utf8CutLength(text, (units + 1) * 3));
}

}  // namespace vyx
