#include "TextFile.h"

#include <string>

#include "FileAccess.h"
#include "LineDocument.h"
#include "WritingThread.h"

namespace vyx {
namespace {

constexpr std::size_t kWriteChunk = 1 << 20;

// Two of each buffer: the writing thread writes from one while the next piece is made in the
// other.
struct SaveBuffers {
  std::string chunks[2];  // short pieces gathered into one write
  std::string scratches[2];
  int chunk = 0;
  int scratch = 0;

  std::string& Chunk() { return chunks[chunk]; }
  std::string& Scratch() { return scratches[scratch]; }
  // The chunk goes to the writer; gathering goes on in the other one.
  void HandOverChunk(WritingThread& writer) {
    writer.Write(Chunk());
    chunk = 1 - chunk;
    Chunk().clear();
  }
};

}  // namespace

FileIdentity WriteTextFile(const LineDocument& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected) {
  ReplacementFile file(path, expected);
  SaveBuffers buffers;
  for (std::string& chunk : buffers.chunks) {
    chunk.reserve(kWriteChunk + 4096);
  }
  // Declared after what it writes from, so that it is done with them before they go.
  WritingThread writer(file);
  buffers.Chunk() += "\xEF\xBB\xBF";
  const int count = document.Count();
  int index = 0;
  while (index < count) {
    if (index > 0) {
      buffers.Chunk() += "\r\n";
    }
    std::string_view bytes;
    int lines = document.ReadJoinedUtf8(index, buffers.Scratch(), bytes);
    if (lines == 0) {
      bytes = document.ReadUtf8(index, buffers.Scratch());
      lines = 1;
    }
    if (bytes.size() >= kWriteChunk) {
      // A large piece goes straight from where the document made it, without a copy.
      buffers.HandOverChunk(writer);
      writer.Write(bytes);
      buffers.scratch = 1 - buffers.scratch;
    } else {
      buffers.Chunk() += bytes;
      if (buffers.Chunk().size() >= kWriteChunk) {
        buffers.HandOverChunk(writer);
      }
    }
    index += lines;
  }
  buffers.HandOverChunk(writer);
  writer.Finish();
  return file.Commit();
}

}  // namespace vyx
