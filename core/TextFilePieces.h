#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vyx {

class InputFile;

// A VYX text file read in two runs, so that it never sits in memory whole. The first run checks
// all of it and counts its lines, and nothing is kept: a storage that copies the text anyway
// needs no second copy beside its own. The second run hands the text over in pieces, each
// ending at a line end, with LF as the only line break: the lines are those of SplitIntoLines
// (the same byte-order mark, breaks and checks), joined with LF.
//
// The file is read through the same handle both times. Where the system lets others write a
// file while it is read, the second run may meet bytes the first did not: a byte that is not
// well-formed UTF-8 then becomes U+FFFD instead of failing half-way, and the file's changed
// identity tells a later save that the file is no longer what was loaded.
class TextFilePieces {
 public:
  static constexpr std::size_t kUsualPiece = std::size_t{1} << 20;

  // Told how many bytes of the file a run has read so far.
  using Progress = std::function<void(std::uint64_t done)>;

  // Lines longer than longLine bytes are looked for (see LongLines). piece is how many of
  // the file's bytes each read takes.
  TextFilePieces(InputFile& file, std::size_t longLine, std::size_t piece = kUsualPiece);
  ~TextFilePieces();
  TextFilePieces(const TextFilePieces&) = delete;
  TextFilePieces& operator=(const TextFilePieces&) = delete;

  // The first run. Throws EReadError, EEncodingError for bytes that are not well-formed UTF-8,
  // or Exception for more lines than a document can hold.
  void Check(const Progress& progress = {});

  // After Check: how long the text with LF breaks is, how many lines it has (0 for an empty
  // text), and the indexes of the lines longer than longLine bytes, in order.
  std::uint64_t TextBytes() const { return textBytes_; }
  int LineCount() const { return lineCount_; }
  const std::vector<int>& LongLines() const { return longLines_; }

  // The second run: the next piece of text, or an empty one at the end. The first call reads
  // from the file's start. Valid until the next call. Throws EReadError.
  std::string_view NextPiece();
  // How many of the file's bytes the second run has read so far.
  std::uint64_t PieceBytesRead() const { return readBytes_; }
  // The indexes of the lines that the last piece begins and ends in (after a final LF: the line
  // that follows it).
  std::uint64_t PieceFirstLine() const { return pieceFirstLine_; }
  std::uint64_t PieceLastLine() const { return lines_; }

 private:
  struct Scan;

  std::size_t Fill();
  // Back to the file's first byte with the counts of a pass at zero; the first bytes read, at
  // least the three a byte-order mark needs unless the file is shorter.
  std::size_t StartPass();
  void CountLine(std::size_t length);

  InputFile& file_;
  std::size_t longLine_;
  std::size_t piece_;
  std::unique_ptr<char[]> in_;
  std::unique_ptr<char[]> out_;
  std::size_t kept_ = 0;  // bytes left at the front of in_ for the next read to complete
  bool atEnd_ = false;
  bool started_ = false;
  bool afterMark_ = false;
  std::uint64_t readBytes_ = 0;
  std::uint64_t textBytes_ = 0;
  std::uint64_t lineBytes_ = 0;
  std::uint64_t lines_ = 0;
  std::size_t lineLength_ = 0;
  bool anyText_ = false;
  bool countingLongLines_ = false;
  std::uint64_t pieceFirstLine_ = 0;
  int lineCount_ = 0;
  std::vector<int> longLines_;
};

}  // namespace vyx
