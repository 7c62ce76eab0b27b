#pragma once

#include <string>
#include <string_view>

namespace vyx {

// How a settings file's bytes are its text, read the way Windows reads such files: UTF-16
// (little- or big-endian) after its byte-order mark, UTF-8 with or without a mark, and anything
// that is not well-formed UTF-8 as Windows-1252, the 8-bit code page Windows writes in Western
// Europe. Encoding the decoded text again gives back every byte as it was, so a write that
// changes one key leaves the rest of the file exactly as it stood.
struct IniText {
  enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

  std::u16string text;
  Encoding encoding = Encoding::Utf8;
  std::string mark;  // the bytes before the text: a byte-order mark, or nothing
  std::string tail;  // a last odd byte of a UTF-16 file, which is no character
};

IniText DecodeIni(std::string_view bytes);

// The file's bytes for text in decoded's form: its mark, the text in its encoding, its tail. A
// Windows-1252 file whose text now holds a character that the code page has no byte for (a value
// typed in another script) becomes UTF-16 little-endian with its mark, the form Windows keeps
// such files in, so that every character is kept.
std::string EncodeIni(const IniText& decoded, std::u16string_view text);

}  // namespace vyx
