#include "PathText.h"

#include <type_traits>

#include "EscapedText.h"
#include "Utf8.h"

namespace vyx {
namespace {

// Names are UTF-16 where the system's characters are wide (Windows), bytes elsewhere.
template <typename Name>
std::string TextOf(const Name& name) {
  if constexpr (std::is_same_v<Name, std::wstring>) {
    static_assert(sizeof(typename Name::value_type) == sizeof(char16_t));
    std::string text;
    AppendUtf8(std::u16string(name.begin(), name.end()), text);
    return text;
  } else {
    return name;
  }
}

template <typename Name>
Name NameOf(std::string_view text) {
  if constexpr (std::is_same_v<Name, std::wstring>) {
    static_assert(sizeof(typename Name::value_type) == sizeof(char16_t));
    // Text from outside need not be well-formed.
    const std::u16string wide = Utf16ReplacingIllFormed(text);
    return Name(wide.begin(), wide.end());
  } else {
    return Name(text);
  }
}

}  // namespace

std::string PathText(const std::filesystem::path& path) {
  return TextOf(path.native());
}

std::string ShownPath(const std::filesystem::path& path) {
  return EscapedText(PathText(path));
}

std::filesystem::path PathFromText(std::string_view text) {
  return std::filesystem::path(NameOf<std::filesystem::path::string_type>(text));
}

}  // namespace vyx
