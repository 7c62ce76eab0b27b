#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "LineDocument.h"

namespace vyx {

// Whether the multiply finds no number on the line: the search text occurs, but no "." and no
// digit follows its first occurrence, so the product of 0 is written right after it
// ("Name = Foo" becomes "Name = 0Foo"). False where the search text is empty or does not
// occur: the multiply leaves such a line alone.
bool HasNoNumberAfter(std::u16string_view line, std::u16string_view searchText);

// The same on the line's UTF-8 for a search text in UTF-8, where SearchableAsUtf8 allows it.
bool HasNoNumberAfterUtf8(std::string_view line, std::string_view searchText);

// The listed lines, in list order, of which HasNoNumberAfter holds as the document is now.
std::vector<int> LinesWithNoNumberAfter(const LineDocument& document, std::span<const int> lines,
                                        std::u16string_view searchText);

}  // namespace vyx
