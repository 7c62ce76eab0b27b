#pragma once

#include <string>
#include <string_view>

namespace vyx {

// Windows-1252 (the Western European 8-bit code page of Windows) to UTF-16 and back. Every byte has
// a character: the five bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D) become the
// control characters of the same value, as Windows itself converts them.
void AppendWindows1252AsUtf16(std::string_view bytes, std::u16string& out);

// The other way, for every character that has a byte in the code page (those five control
// characters included, so that a decoded file encodes back byte for byte). False, with out as it
// was, when the text holds a character that has none.
bool AppendUtf16AsWindows1252(std::u16string_view text, std::string& out);

}  // namespace vyx
