#pragma once

#include <filesystem>

namespace vyx {

class LineDocument;

// Writes the document as a VYX text file: EF BB BF, then the lines in UTF-8 with CR LF between
// them and nothing after the last. The old file is replaced only once all of it is written.
void WriteTextFile(const LineDocument& document, const std::filesystem::path& path);

}  // namespace vyx
