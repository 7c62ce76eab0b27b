#include "DocumentSearch.h"

#include <algorithm>

namespace vyx {
namespace {

constexpr std::size_t npos = std::string_view::npos;

char FoldedAscii(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

DocumentSearch::DocumentSearch(std::string_view text, bool matchCase)
    : text_(text), matchCase_(matchCase), search_(text) {}

bool DocumentSearch::OccursAt(std::string_view line, std::size_t at) const {
  if (at > line.size() || line.size() - at < text_.size()) {
    return false;
  }
  if (matchCase_) {
    return line.compare(at, text_.size(), text_) == 0;
  }
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (FoldedAscii(line[at + i]) != FoldedAscii(text_[i])) {
      return false;
    }
  }
  return true;
}

std::size_t DocumentSearch::FirstIn(std::string_view line, std::size_t from) const {
  if (matchCase_) {
    return line.find(text_, from);
  }
  for (std::size_t at = from; at < line.size() && line.size() - at >= text_.size(); ++at) {
    if (OccursAt(line, at)) {
      return at;
    }
  }
  return npos;
}

std::size_t DocumentSearch::LastIn(std::string_view line, std::size_t before) const {
  if (text_.size() > line.size()) {
    return npos;
  }
  for (std::size_t at = std::min(before, line.size() - text_.size() + 1); at-- > 0;) {
    if (OccursAt(line, at)) {
      return at;
    }
  }
  return npos;
}

std::optional<FoundText> DocumentSearch::At(int line, std::size_t start) const {
  if (start == npos) {
    return std::nullopt;
  }
  return FoundText{line, start, text_.size()};
}

int DocumentSearch::NextLineWithText(const LineDocument& document, int from, int to) const {
  if (from >= to) {
    return to;
  }
  if (matchCase_) {
    return document.FindLine(from, to, search_);
  }
  std::string scratch;
  for (int line = from; line < to; ++line) {
    if (FirstIn(document.ReadUtf8(line, scratch), 0) != npos) {
      return line;
    }
  }
  return to;
}

std::optional<FoundText> DocumentSearch::Next(const LineDocument& document, TextPlace from) const {
  const int count = document.Count();
  if (text_.empty() || count == 0) {
    return std::nullopt;
  }
  const int first = std::clamp(from.line, 0, count - 1);
  const std::size_t offset = from.line < count ? from.offset : npos;
  std::string scratch;
  const auto foundIn = [&](int line, std::size_t at) {
    return At(line, FirstIn(document.ReadUtf8(line, scratch), at));
  };
  if (offset != npos) {
    if (auto found = foundIn(first, offset)) {
      return found;
    }
  }
  // The lines below, then round the end: the lines above and the start of the first line.
  for (const auto& [begin, end] : {std::pair{first + 1, count}, std::pair{0, first + 1}}) {
    const int line = NextLineWithText(document, begin, end);
    if (line < end) {
      return foundIn(line, 0);
    }
  }
  return std::nullopt;
}

std::optional<FoundText> DocumentSearch::Previous(const LineDocument& document,
                                                  TextPlace from) const {
  const int count = document.Count();
  if (text_.empty() || count == 0) {
    return std::nullopt;
  }
  const int first = std::clamp(from.line, 0, count - 1);
  const std::size_t before = from.line < count ? from.offset : npos;
  std::string scratch;
  const auto foundIn = [&](int line, std::size_t limit) {
    return At(line, LastIn(document.ReadUtf8(line, scratch), limit));
  };
  if (auto found = foundIn(first, before)) {
    return found;
  }
  // The lines above, then round the start: the lines below and the rest of the first line.
  for (int line = first - 1; line >= 0; --line) {
    if (auto found = foundIn(line, npos)) {
      return found;
    }
  }
  for (int line = count - 1; line >= first; --line) {
    if (auto found = foundIn(line, npos)) {
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace vyx
