#pragma once

#include <filesystem>
#include <optional>

#include "FileAccess.h"

namespace vyx {

class LineDocument;

// Writes the document as a VYX text file: EF BB BF, then the lines in UTF-8 with CR LF between
// them and nothing after the last. The old file is replaced only once all of it is written, and
// only while it still has the expected identity (see ReplacementFile). Returns the identity of
// the written file.
FileIdentity WriteTextFile(const LineDocument& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected = std::nullopt);

}  // namespace vyx
