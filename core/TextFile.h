#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "FileAccess.h"

namespace vyx {

class LineDocument;

// What a save makes its pieces in, two of each: the file is written from one while the next
// piece is made in the other. Kept from one save of a document to the next, as a fresh buffer of
// a megabyte costs more in page faults when first filled than the conversion that fills it.
struct SaveBuffers {
  std::string chunks[2];  // short pieces gathered into one write
  std::string scratches[2];
  int chunk = 0;
  int scratch = 0;
};

// Writes the document as a VYX text file: EF BB BF, then the lines in UTF-8 with CR LF between
// them and nothing after the last. The old file is replaced only once all of it is written, and
// only while it still has the expected identity (see ReplacementFile). Returns the identity of
// the written file.
FileIdentity WriteTextFile(const LineDocument& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected, SaveBuffers& buffers);

}  // namespace vyx
