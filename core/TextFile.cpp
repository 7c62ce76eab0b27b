#include "TextFile.h"

#include <string>

#include "FileAccess.h"
#include "LineDocument.h"

namespace vyx {
namespace {

constexpr std::size_t kWriteChunk = 1 << 20;

}  // namespace

FileIdentity WriteTextFile(const LineDocument& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected) {
  ReplacementFile file(path, expected);
  std::string chunk;
  chunk.reserve(kWriteChunk + 4096);
  chunk += "\xEF\xBB\xBF";
  std::string scratch;
  const int count = document.Count();
  int index = 0;
  while (index < count) {
    if (index > 0) {
      chunk += "\r\n";
    }
    std::string_view bytes;
    int lines = document.ReadJoinedUtf8(index, bytes);
    if (lines == 0) {
      bytes = document.ReadUtf8(index, scratch);
      lines = 1;
    }
    if (bytes.size() >= kWriteChunk) {
      // A large piece goes straight from the document's storage, without a copy.
      file.Write(chunk);
      chunk.clear();
      file.Write(bytes);
    } else {
      chunk += bytes;
      if (chunk.size() >= kWriteChunk) {
        file.Write(chunk);
        chunk.clear();
      }
    }
    index += lines;
  }
  file.Write(chunk);
  return file.Commit();
}

}  // namespace vyx
