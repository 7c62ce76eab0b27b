#include "TextFile.h"

#include <string>

#include "FileAccess.h"
#include "LineDocument.h"

namespace vyx {
namespace {

constexpr std::size_t kWriteChunk = 1 << 20;

}  // namespace

void WriteTextFile(const LineDocument& document, const std::filesystem::path& path) {
  ReplacementFile file(path);
  std::string chunk;
  chunk.reserve(kWriteChunk + 4096);
  chunk += "\xEF\xBB\xBF";
  std::string scratch;
  const int count = document.Count();
  for (int index = 0; index < count; ++index) {
    if (index > 0) {
      chunk += "\r\n";
    }
    chunk += document.ReadUtf8(index, scratch);
    if (chunk.size() >= kWriteChunk) {
      file.Write(chunk);
      chunk.clear();
    }
  }
  file.Write(chunk);
  file.Commit();
}

}  // namespace vyx
