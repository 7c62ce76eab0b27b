#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace vyx {

class ReadableFile;

// A VYX text file read in pieces, so that it never sits in memory whole. NextPiece hands the text
// over piece by piece, with LF as the only line break: the lines are those of SplitIntoLines (the
// same byte-order mark, breaks and checks), joined with LF. The run ends by asking whether the
// file changed since it was opened (EChangedWhileReading), so that a text another program was
// rewriting meanwhile is never handed on as the file's.
class PiecewiseTextReader {
 public:
  static constexpr std::size_t kUsualPiece = std::size_t{1} << 20;

  // piece is how many of the file's bytes each read takes.
  explicit PiecewiseTextReader(ReadableFile& file, std::size_t piece = kUsualPiece);
  ~PiecewiseTextReader();
  PiecewiseTextReader(const PiecewiseTextReader&) = delete;
  PiecewiseTextReader& operator=(const PiecewiseTextReader&) = delete;

  // The next piece of text, or an empty one at the end. The first call reads from the file's
  // start. Valid until the next call. Throws EReadError (EChangedWhileReading, instead of the
  // empty piece, for a file that changed meanwhile), EEncodingError for bytes that are not
  // well-formed UTF-8, or Exception for more lines than a document can hold, with the piece where
  // the fault lies.
  std::string_view NextPiece();
  // How many of the file's bytes NextPiece has read so far.
  std::uint64_t PieceBytesRead() const { return readBytes_; }
  // The length of the longest line that has bytes in the last piece, counting all its bytes
  // so far, in this piece and earlier ones.
  std::size_t PieceLongestLine() const { return pieceLongest_; }

  // After the last piece: how long the text with LF breaks is and how many lines it has (0 for an
  // empty text).
  std::uint64_t TextBytes() const { return textBytes_; }
  int LineCount() const { return lineCount_; }

 private:
  struct Scan;

  std::size_t Fill();
  // Back to the file's first byte; the first bytes read, at least the three a byte-order mark
  // needs unless the file is shorter.
  std::size_t Start();
  // After the last bytes: counts the last line and the text.
  void End();
  std::string_view Ended();
  void CountLine(std::size_t length);

  ReadableFile& file_;
  std::size_t piece_;
  std::unique_ptr<char[]> in_;
  std::unique_ptr<char[]> out_;
  std::size_t kept_ = 0;  // bytes left at the front of in_ for the next read to complete
  bool atEnd_ = false;
  bool started_ = false;
  bool ended_ = false;
  bool afterMark_ = false;
  std::uint64_t readBytes_ = 0;
  std::uint64_t textBytes_ = 0;
  std::uint64_t lineBytes_ = 0;
  std::uint64_t lines_ = 0;
  std::size_t lineLength_ = 0;
  std::size_t pieceLongest_ = 0;
  bool anyText_ = false;
  int lineCount_ = 0;
};

}  // namespace vyx
