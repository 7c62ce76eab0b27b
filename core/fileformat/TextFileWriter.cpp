#include "TextFileWriter.h"

#include <string>

#include "ReplacementFile.h"
#include "WritingThread.h"

namespace vyx {
namespace {

constexpr std::size_t kWriteChunk = 1 << 20;
// A scratch that had to hold a longer line is not kept for the next save.
constexpr std::size_t kMostKept = std::size_t{4} << 20;

std::string& Chunk(SaveBuffers& buffers) {
  return buffers.chunks[buffers.chunk];
}

// Lets go of a scratch that grew past what is worth keeping, however the save ends.
struct ScratchTrim {
  SaveBuffers& buffers;
  ~ScratchTrim() {
    for (std::string& scratch : buffers.scratches) {
      if (scratch.capacity() > kMostKept) {
        std::string().swap(scratch);
      }
    }
  }
};

// The chunk goes to the writer; gathering goes on in the other one.
void HandOverChunk(SaveBuffers& buffers, WritingThread& writer) {
  writer.Write(Chunk(buffers));
  buffers.chunk = 1 - buffers.chunk;
  Chunk(buffers).clear();
}

}  // namespace

FileIdentity WriteTextFile(const LinesToWrite& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected, SaveBuffers& buffers) {
  const ScratchTrim trim{buffers};
  ReplacementFile file(path, expected);
  for (std::string& chunk : buffers.chunks) {
    chunk.clear();
    chunk.reserve(kWriteChunk + 4096);
  }
  WritingThread writer(file);
  Chunk(buffers) += "\xEF\xBB\xBF";
  const int count = document.Count();
  int index = 0;
  while (index < count) {
    if (index > 0) {
      Chunk(buffers) += "\r\n";
    }
    std::string_view bytes;
    int lines = document.ReadJoinedUtf8(index, buffers.scratches[buffers.scratch], bytes);
    if (lines == 0) {
      bytes = document.ReadUtf8(index, buffers.scratches[buffers.scratch]);
      lines = 1;
    }
    if (bytes.size() >= kWriteChunk) {
      // A large piece goes straight from where the document made it, without a copy.
      HandOverChunk(buffers, writer);
      writer.Write(bytes);
      buffers.scratch = 1 - buffers.scratch;
    } else {
      Chunk(buffers) += bytes;
      if (Chunk(buffers).size() >= kWriteChunk) {
        HandOverChunk(buffers, writer);
      }
    }
    index += lines;
  }
  HandOverChunk(buffers, writer);
  writer.Finish();
  return file.Commit();
}

void AppendTextFileBytes(const LinesToWrite& document, std::string& out) {
  std::string scratch;
  out += "\xEF\xBB\xBF";
  const int count = document.Count();
  int index = 0;
  while (index < count) {
    if (index > 0) {
      out += "\r\n";
    }
    std::string_view bytes;
    int lines = document.ReadJoinedUtf8(index, scratch, bytes);
    if (lines == 0) {
      bytes = document.ReadUtf8(index, scratch);
      lines = 1;
    }
    out += bytes;
    index += lines;
  }
}

}  // namespace vyx
