#include "LocatedNoNumbers.h"

#include "NumberAfterSearch.h"
#include "Utf8.h"

namespace vyx {

void LocatedNoNumbers::Begin(std::u16string_view searchText) {
  searchText_ = searchText;
  searchUtf8_.clear();
  AppendUtf8(searchText, searchUtf8_);
  counting_ = SearchableAsUtf8(searchText);
  count_ = 0;
  revision_.reset();
}

void LocatedNoNumbers::Listed(std::string_view line) {
  if (counting_ && HasNoNumberAfterUtf8(line, searchUtf8_)) {
    ++count_;
  }
}

void LocatedNoNumbers::End(std::uint64_t revision) {
  if (counting_) {
    revision_ = revision;
  }
}

std::optional<std::size_t> LocatedNoNumbers::CountFor(std::uint64_t revision,
                                                      std::u16string_view searchText) const {
  if (revision_ != revision || searchText != searchText_) {
    return std::nullopt;
  }
  return count_;
}

}  // namespace vyx
