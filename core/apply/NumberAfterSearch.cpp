#include "NumberAfterSearch.h"

#include <string>

#include "Utf8.h"

namespace vyx {

bool HasNoNumberAfter(std::u16string_view line, std::u16string_view searchText) {
  const std::size_t found = searchText.empty() ? std::u16string_view::npos : line.find(searchText);
  return found != std::u16string_view::npos &&
         line.find_first_of(u".0123456789", found + searchText.size()) == std::u16string_view::npos;
}

bool HasNoNumberAfterUtf8(std::string_view line, std::string_view searchText) {
  const std::size_t found = searchText.empty() ? std::string_view::npos : line.find(searchText);
  return found != std::string_view::npos &&
         line.find_first_of(".0123456789", found + searchText.size()) == std::string_view::npos;
}

std::vector<int> LinesWithNoNumberAfter(const LineDocument& document, std::span<const int> lines,
                                        std::u16string_view searchText) {
  std::vector<int> bare;
  // Where the UTF-8 tells, the lines are looked at as the document keeps them, not converted:
  // the batch tool's 100 MB multiply takes 147 ms so and 155 ms converting each listed line
  // (medians of 20 interleaved runs).
  if (SearchableAsUtf8(searchText)) {
    std::string searchUtf8;
    AppendUtf8(searchText, searchUtf8);
    std::string scratch;
    for (const int line : lines) {
      if (HasNoNumberAfterUtf8(document.ReadUtf8(line, scratch), searchUtf8)) {
        bare.push_back(line);
      }
    }
    return bare;
  }
  std::u16string scratch;
  for (const int line : lines) {
    if (HasNoNumberAfter(document.Read(line, scratch), searchText)) {
      bare.push_back(line);
    }
  }
  return bare;
}

}  // namespace vyx
