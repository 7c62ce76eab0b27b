// Loading a file's bytes into a document and saving it: the lines against an independent strict
// UTF-8 decoder and line splitter, the saved bytes against the one written form, and a reload of
// what was saved against the document. The same bytes read in small pieces, as the editor loads
// them, with the long lines split off: against the same lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Exception.h"
#include "FuzzSupport.h"
#include "InputFile.h"
#include "LongLineSplitter.h"
#include "MemoryLineDocument.h"
#include "PiecewiseTextReader.h"

namespace vyx::fuzz {
namespace {

using Lines = std::vector<std::u16string>;

std::filesystem::path folder;

// Strict UTF-8 to UTF-16 by the definition: the shortest form only, no surrogates, nothing above
// U+10FFFF; nothing when the bytes are not well-formed.
std::optional<std::u16string> Decode(std::string_view bytes) {
  std::u16string text;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::uint32_t code = 0;
    std::size_t length = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      code = lead, length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F, length = 2, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F, length = 3, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07, length = 4, smallest = 0x10000;
    } else {
      return std::nullopt;
    }
    if (at + length > bytes.size()) {
      return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      if ((next & 0xC0) != 0x80) {
        return std::nullopt;
      }
      code = (code << 6) | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return std::nullopt;
    }
    if (code >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(code);
    }
    at += length;
  }
  return text;
}

// A line ends at CR, LF or U+2028; one break steps over one U+2028, then one CR, then one LF;
// a text that ends with a break has one more, empty, line; an empty text has none.
Lines Split(std::u16string_view text) {
  Lines lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of(u"\r\n\u2028", at);
    if (end == std::u16string_view::npos) {
      lines.emplace_back(text.substr(at));
      return lines;
    }
    lines.emplace_back(text.substr(at, end - at));
    at = end;
    for (const char16_t step : {u'\u2028', u'\r', u'\n'}) {
      if (at < text.size() && text[at] == step) {
        ++at;
      }
    }
  }
  if (!text.empty()) {
    lines.emplace_back();
  }
  return lines;
}

// UTF-16 to UTF-8, a surrogate without its partner as U+FFFD.
std::string Encode(std::u16string_view text) {
  std::string bytes;
  const auto put = [&](std::uint32_t code) {
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (code >> 18));
      bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      put(0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      put(0xFFFD);
    } else {
      put(unit);
    }
  }
  return bytes;
}

std::string WrittenForm(const Lines& lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      bytes += "\r\n";
    }
    bytes += Encode(lines[i]);
  }
  return bytes;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  VYX_REQUIRE(file.good(), "cannot write the input file");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void RequireLines(const LineDocument& document, const Lines& expected, const char* what) {
  VYX_REQUIRE(document.Count() == static_cast<int>(expected.size()),
              std::string(what) + ": " + std::to_string(document.Count()) + " lines, expected " +
                  std::to_string(expected.size()));
  for (int i = 0; i < document.Count(); ++i) {
    VYX_REQUIRE(document.Get(i) == expected[static_cast<std::size_t>(i)],
                std::string(what) + ": line " + std::to_string(i) + " is " + Show(document.Get(i)) +
                    ", expected " + Show(expected[static_cast<std::size_t>(i)]));
  }
}

// Saves, checks the bytes against the written form of the lines, loads them into a fresh
// document and saves that again: the same lines (a lone empty line comes back as none) and the
// same bytes.
void CheckSaveAndReload(const LineDocument& document, const Lines& lines) {
  const std::filesystem::path saved = folder / "saved.vyx";
  document.SaveToFile(saved);
  const std::string bytes = ReadFile(saved);
  VYX_REQUIRE(bytes == WrittenForm(lines),
              "saved as " + Show(bytes) + ", expected " + Show(WrittenForm(lines)));
  MemoryLineDocument reloaded;
  reloaded.LoadFromFile(saved);
  const Lines expected = lines.size() == 1 && lines[0].empty() ? Lines{} : Lines(lines);
  // What was saved of a lone surrogate comes back as U+FFFD.
  Lines back;
  for (const std::u16string& line : expected) {
    back.push_back(*Decode(Encode(line)));
  }
  // A line put with breaks inside comes back as several.
  RequireLines(reloaded, Split(*Decode(bytes.substr(3))), "reloaded");
  if (back.size() == static_cast<std::size_t>(reloaded.Count())) {
    RequireLines(reloaded, back, "reloaded");
  }
  // The written form is a fixed point: saving what it loads as gives the same bytes, unless a
  // line put by hand held a line break, which the reload turned into two lines.
  const std::filesystem::path again = folder / "again.vyx";
  reloaded.SaveToFile(again);
  if (back.size() == static_cast<std::size_t>(reloaded.Count())) {
    VYX_REQUIRE(ReadFile(again) == bytes, "saving the reloaded document changed the bytes");
  }
}

// The bytes read in pieces of pieceBytes and split at lines over longLine bytes: the pane's
// text must be the lines joined with LF, each long one cut to its longest start of whole
// characters within longLine bytes, and the held lines the long ones whole; bytes that are not
// UTF-8 must fail.
void CheckPieces(const std::filesystem::path& input, std::size_t pieceBytes, std::size_t longLine,
                 const std::optional<Lines>& lines) {
  vyx::InputFile file(input);
  vyx::PiecewiseTextReader pieces(file, pieceBytes);
  vyx::LongLineSplitter splitter(longLine);
  std::string pane;
  try {
    for (std::string_view piece = pieces.NextPiece(); !piece.empty(); piece = pieces.NextPiece()) {
      splitter.Add(piece, pieces.PieceLongestLine(), pane);
    }
    VYX_REQUIRE(lines.has_value(), "bytes that are not UTF-8 were read in pieces");
  } catch (const vyx::EEncodingError&) {
    VYX_REQUIRE(!lines.has_value(), "well-formed UTF-8 was refused in pieces");
    return;
  }
  splitter.End(pane);
  std::string expected;
  std::map<int, std::string> held;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string whole = Encode((*lines)[i]);
    std::string shown = whole;
    if (whole.size() > longLine) {
      held[static_cast<int>(i)] = whole;
      shown.clear();
      // Whole characters, one UTF-16 unit or pair at a time, while they fit.
      const std::u16string& line = (*lines)[i];
      for (std::size_t at = 0; at < line.size();) {
        const bool pair = line[at] >= 0xD800 && line[at] <= 0xDBFF && at + 1 < line.size();
        const std::string next = Encode(line.substr(at, pair ? 2 : 1));
        if (shown.size() + next.size() > longLine) {
          break;
        }
        shown += next;
        at += pair ? 2 : 1;
      }
    }
    expected += (i > 0 ? "\n" : "") + shown;
  }
  VYX_REQUIRE(pane == expected, "pieces gave " + Show(pane) + ", expected " + Show(expected));
  std::map<int, std::string> got;
  for (const auto& [line, bytes] : splitter.Held()) {
    got[line] = *bytes;
  }
  VYX_REQUIRE(got == held, "the held lines differ");
  VYX_REQUIRE(pieces.LineCount() == static_cast<int>(lines->size()), "the pieces' line count");
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using vyx::fuzz::folder;
  // Saving syncs each file to the disk; a memory-backed folder keeps that from setting the pace.
  const char* base = std::getenv("TMPDIR");
  std::error_code error;
  const bool memoryFolder = std::filesystem::is_directory("/dev/shm", error);
  folder = std::filesystem::path(base && *base  ? base
                                 : memoryFolder ? "/dev/shm"
                                                : "/tmp") /
           ("vyx-fuzz-text-file-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::atexit([] { std::filesystem::remove_all(vyx::fuzz::folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path input = folder / "input.vyx";
  WriteFile(input, bytes);

  vyx::MemoryLineDocument document;
  const Lines before = {u"kept", u"as it was"};
  for (const std::u16string& line : before) {
    document.Put(document.Count(), line);
  }
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  const std::optional<std::u16string> decoded = Decode(text);
  CheckPieces(input, 1 + (size > 0 ? data[0] % 16 : 0), 1 + (size > 1 ? data[1] % 24 : 0),
              decoded ? std::optional<Lines>(Split(*decoded)) : std::nullopt);
  try {
    document.LoadFromFile(input);
    VYX_REQUIRE(decoded.has_value(), "bytes that are not UTF-8 loaded: " + Show(bytes));
  } catch (const vyx::EEncodingError&) {
    VYX_REQUIRE(!decoded.has_value(), "well-formed UTF-8 was refused: " + Show(bytes));
    RequireLines(document, before, "after a refused load");
    return 0;
  }
  const Lines lines = Split(*decoded);
  RequireLines(document, lines, "loaded");
  CheckSaveAndReload(document, lines);

  // Lines put by hand, as UTF-16 code units of the input's bytes taken in pairs: lone
  // surrogates and line breaks included. One replaces a loaded line, one is appended.
  std::u16string put;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    put += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  Lines edited = lines;
  if (!edited.empty()) {
    const std::size_t middle = edited.size() / 2;
    document.Put(static_cast<int>(middle), put);
    edited[middle] = put;
  }
  document.Put(document.Count(), put.substr(put.size() / 2));
  edited.push_back(put.substr(put.size() / 2));
  RequireLines(document, edited, "after putting lines");
  CheckSaveAndReload(document, edited);
  return 0;
}
