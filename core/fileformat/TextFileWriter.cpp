#include "TextFileWriter.h"

#include <string>

#include "ReplacementFile.h"

namespace vyx {
namespace {

constexpr std::size_t kWriteChunk = 1 << 20;
// A scratch that had to hold a longer line is not kept for the next save.
constexpr std::size_t kMostKept = std::size_t{4} << 20;

// Lets go of a scratch that grew past what is worth keeping, however the save ends.
struct ScratchTrim {
  SaveBuffers& buffers;
  ~ScratchTrim() {
    if (buffers.scratch.capacity() > kMostKept) {
      std::string().swap(buffers.scratch);
    }
  }
};

void WriteChunk(std::string& chunk, ReplacementFile& file) {
  file.Write(chunk);
  chunk.clear();
}

}  // namespace

FileIdentity WriteTextFile(const LinesToWrite& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected, SaveBuffers& buffers) {
  const ScratchTrim trim{buffers};
  ReplacementFile file(path, expected);
  std::string& chunk = buffers.chunk;
  chunk.clear();
  chunk.reserve(kWriteChunk + 4096);
  chunk += "\xEF\xBB\xBF";
  const int count = document.Count();
  int index = 0;
  while (index < count) {
    if (index > 0) {
      chunk += "\r\n";
    }
    std::string_view bytes;
    int lines = document.ReadJoinedUtf8(index, buffers.scratch, bytes);
    if (lines == 0) {
      bytes = document.ReadUtf8(index, buffers.scratch);
      lines = 1;
    }
    if (bytes.size() >= kWriteChunk) {
      // A large piece goes straight from where the document made it, without a copy.
      WriteChunk(chunk, file);
      file.Write(bytes);
    } else {
      chunk += bytes;
      if (chunk.size() >= kWriteChunk) {
        WriteChunk(chunk, file);
      }
    }
    index += lines;
  }
  WriteChunk(chunk, file);
  return file.Commit();
}

}  // namespace vyx
