#include "TextFileWriter.h"

#include <cstring>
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

// Short pieces gathered into writes of about kWriteChunk bytes.
class ChunkedWrites {
 public:
  ChunkedWrites(ReplacementFile& file, SaveBuffers& buffers)
      : file_(file), chunk_(buffers.chunk), crLf_(buffers.crLf) {
    chunk_.clear();
    chunk_.reserve(kWriteChunk + 4096);
  }

  void Add(std::string_view bytes) {
    if (bytes.size() >= kWriteChunk) {
      // A large piece goes straight from where the document keeps it, without a copy.
      Flush();
      file_.Write(bytes);
      return;
    }
    chunk_ += bytes;
    if (chunk_.size() >= kWriteChunk) {
      Flush();
    }
  }

  // Lines with LF between them, written with CR LF: a piece at a time, each converted in one
  // run into room made once, as a call per line would cost more than the rest of saving.
  void AddWithCrLf(std::string_view lines) {
    if (crLf_ == nullptr) {
      crLf_.reset(new char[2 * kWriteChunk]);  // room for a piece of line feeds only
    }
    while (!lines.empty()) {
      const std::string_view piece = lines.substr(0, kWriteChunk);
      lines.remove_prefix(piece.size());
      char* out = crLf_.get();
      std::size_t at = 0;
      while (true) {
        const void* lineFeed = std::memchr(piece.data() + at, '\n', piece.size() - at);
        const std::size_t end =
            lineFeed == nullptr
                ? piece.size()
                : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - piece.data());
        std::memcpy(out, piece.data() + at, end - at);
        out += end - at;
        if (lineFeed == nullptr) {
          break;
        }
        *out++ = '\r';
        *out++ = '\n';
        at = end + 1;
      }
      Add({crLf_.get(), static_cast<std::size_t>(out - crLf_.get())});
    }
  }

  void Flush() {
    file_.Write(chunk_);
    chunk_.clear();
  }

 private:
  ReplacementFile& file_;
  std::string& chunk_;
  std::unique_ptr<char[]>& crLf_;
};

// Bytes appended to a text, with LF turned into CR LF where asked.
class AppendedText {
 public:
  explicit AppendedText(std::string& out) : out_(out) {}

  void Add(std::string_view bytes) { out_ += bytes; }

  void AddWithCrLf(std::string_view lines) {
    std::size_t at = 0;
    for (std::size_t lineFeed; (lineFeed = lines.find('\n', at)) != std::string_view::npos;
         at = lineFeed + 1) {
      out_.append(lines, at, lineFeed - at);
      out_ += "\r\n";
    }
    out_.append(lines, at);
  }

 private:
  std::string& out_;
};

// The file's bytes, told to the sink in order: the byte-order mark, then the lines with CR LF
// between them, in the largest pieces the storage keeps them in.
template <typename Sink>
void TellFileBytes(const LinesToWrite& document, std::string& scratch, Sink& sink) {
  sink.Add("\xEF\xBB\xBF");
  const int count = document.Count();
  int index = 0;
  while (index < count) {
    if (index > 0) {
      sink.Add("\r\n");
    }
    const StoredLines stored = document.ReadStoredLines(index);
    if (stored.lines == 0) {
      sink.Add(document.ReadUtf8(index, scratch));
      ++index;
    } else {
      if (stored.crLf) {
        sink.Add(stored.bytes);
      } else {
        sink.AddWithCrLf(stored.bytes);
      }
      index += stored.lines;
    }
  }
}

}  // namespace

FileIdentity WriteTextFile(const LinesToWrite& document, const std::filesystem::path& path,
                           const std::optional<FileIdentity>& expected, SaveBuffers& buffers) {
  const ScratchTrim trim{buffers};
  ReplacementFile file(path, expected);
  ChunkedWrites writes(file, buffers);
  TellFileBytes(document, buffers.scratch, writes);
  writes.Flush();
  return file.Commit();
}

void AppendTextFileBytes(const LinesToWrite& document, std::string& out) {
  std::string scratch;
  AppendedText text(out);
  TellFileBytes(document, scratch, text);
}

}  // namespace vyx
