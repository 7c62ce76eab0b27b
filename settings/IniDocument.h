#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx {

// The text of an INI file, as lines in which a key can be looked up or given a new value. A
// change touches one line, or adds one or a few; every other line keeps its text and its line
// break exactly.
//
// Lines are read the way the Windows private-profile functions read them: a line "[name]"
// starts a section, a line "name=value" is a key; blanks around names and values do not count,
// nor does one pair of equal quotes (" or ') around a value; names match without regard to the
// case of the letters A to Z; where a name occurs twice, the first section and the first key in
// it count; a line that begins with ";" is a comment.
class IniDocument {
 public:
  IniDocument() = default;
  // Lines end at CR LF, LF or CR.
  explicit IniDocument(std::u16string_view text);

  // The key's value; nothing when the section or the key is absent.
  std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;

  // Gives the key's line the new value, or adds the key at the end of its section, or adds the
  // section with the key at the end of the text. Value gives back exactly what was set, because
  // a value that begins or ends with a blank or a quote is written inside double quotes. A value
  // is one line: each line break in it (CR LF, LF or CR) is written as one blank, so that it can
  // never start a key or a section of its own.
  void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);

  std::u16string Text() const;

 private:
  struct Line {
    std::u16string text;
    std::u16string lineBreak;  // empty only on a last line without one
  };

  std::size_t FindSection(std::u16string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindKey(std::size_t header, std::u16string_view key) const;
  // An added line takes the break of the nearest line before it that has one (else after it;
  // CR LF in a text without breaks).
  std::u16string NeighbourBreak(std::size_t index) const;
  void InsertLine(std::size_t index, std::u16string text);
  void EndWithLineBreak(std::size_t index);

  std::vector<Line> lines_;
};

}  // namespace vyx
