#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ReplacementFile.h"

namespace vyx {

// Lines as a storage keeps them, one after another in one piece of well-formed UTF-8 with one
// line break between each two, so that a save can write them without taking them one by one.
struct StoredLines {
  std::string_view bytes;  // from the first line's start to the last one's end
  int lines = 0;           // 0: the first line is not kept so
  bool crLf = true;        // CR LF between the lines, as the file holds them; else LF
};

// The lines a save writes, as files hold them. A line document hands them out this way.
class LinesToWrite {
 public:
  virtual ~LinesToWrite() = default;
  virtual int Count() const = 0;
  // Lines first, first + 1, ... where the storage keeps them in one piece.
  virtual StoredLines ReadStoredLines(int first) const = 0;
  // The line as well-formed UTF-8 (a lone surrogate as U+FFFD).
  virtual std::string_view ReadUtf8(int index, std::string& scratch) const = 0;
};

// What a save makes its pieces in. Kept from one save of a document to the next, as a fresh
// buffer of a megabyte costs more in page faults when first filled than the conversion that
// fills it.
struct SaveBuffers {
  std::string chunk;  // short pieces gathered into one write
  std::string scratch;
  std::unique_ptr<char[]> crLf;  // lines with LF breaks, a piece at a time, with CR LF
};

// Writes the lines as a VYX text file: EF BB BF, then the lines in UTF-8 with CR LF between
// them and nothing after the last. The old file is replaced only once all of it is written, and
// only while it still has the expected identity (see ReplacementFile). Returns the identity of
// the written file.
FileIdentity WriteTextFile(const LinesToWrite& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected, SaveBuffers& buffers);

// The same content appended to out in one piece, for a caller that writes many small files
// itself: it needs no writing thread, which costs more than such a file's whole write.
void AppendTextFileBytes(const LinesToWrite& document, std::string& out);

}  // namespace vyx
