#include "PiecewiseTextReader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Exception.h"
#include "LineScan.h"
#include "ReadableFile.h"

namespace vyx {

// One pass over bytes the file gave, up to where what follows could change their meaning
// (unless they are the file's last): the text goes to out with LF breaks.
struct PiecewiseTextReader::Scan {
  struct Sink {
    PiecewiseTextReader& pieces;
    const unsigned char* in;
    char* out;
    std::size_t written = 0;
    std::size_t lineBytes = 0;  // of the current line, in this pass over the bytes

    void Plain(std::size_t from, std::size_t count) {
      std::memcpy(out + written, in + from, count);
      written += count;
      lineBytes += count;
    }
    void LineEnd(std::size_t, std::size_t) {
      pieces.CountLine(pieces.lineLength_ + lineBytes);
      pieces.lineLength_ = 0;
      lineBytes = 0;
      out[written++] = '\n';
    }
  };

  static std::size_t Run(PiecewiseTextReader& pieces, const unsigned char* in, std::size_t end,
                         bool last, char* out, std::size_t& written) {
    if (end > 0) {
      pieces.anyText_ = true;
    }
    Sink sink{pieces, in, out};
    const std::size_t at = ScanLines(in, 0, end, last, sink);
    pieces.lineLength_ += sink.lineBytes;
    written = sink.written;
    return at;
  }
};

PiecewiseTextReader::PiecewiseTextReader(ReadableFile& file, std::size_t piece)
    : file_(file),
      piece_(std::max<std::size_t>(piece, 1)),
      in_(new char[piece_ + 2 * kLineScanLookAhead]) {}

PiecewiseTextReader::~PiecewiseTextReader() = default;

void PiecewiseTextReader::CountLine(std::size_t length) {
  pieceLongest_ = std::max(pieceLongest_, length);
  lineBytes_ += length;
  ++lines_;
}

// Reads up to a piece after the bytes kept from before; at the file's end sets atEnd_.
std::size_t PiecewiseTextReader::Fill() {
  std::size_t filled = kept_;
  while (!atEnd_ && filled < kept_ + piece_) {
    const std::size_t got = file_.ReadSome(in_.get() + filled, kept_ + piece_ - filled);
    if (got == 0) {
      atEnd_ = true;
    }
    filled += got;
    readBytes_ += got;
  }
  return filled;
}

namespace {

// Drops a leading byte-order mark once; the first read of a run holds at least its three bytes
// unless the file is shorter.
std::size_t MarkLength(const char* bytes, std::size_t size) {
  return size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

}  // namespace

std::size_t PiecewiseTextReader::Start() {
  file_.Rewind();
  kept_ = 0;
  atEnd_ = false;
  readBytes_ = 0;
  lines_ = 0;
  lineLength_ = 0;
  lineBytes_ = 0;
  anyText_ = false;
  std::size_t filled = Fill();
  while (filled < 3 && !atEnd_) {
    kept_ = filled;
    filled = Fill();
  }
  return filled;
}

void PiecewiseTextReader::End() {
  if (anyText_) {
    CountLine(lineLength_);
  }
  if (lines_ > static_cast<std::uint64_t>(INT_MAX)) {
    throw Exception("The file has more lines than a document can hold");
  }
  textBytes_ = lines_ == 0 ? 0 : lineBytes_ + (lines_ - 1);
  lineCount_ = static_cast<int>(lines_);
}

// The text's end, once: the counts are made then, and the text is known to be the file's.
std::string_view PiecewiseTextReader::Ended() {
  if (!ended_) {
    ended_ = true;
    End();
  }
  // Asked at every end, so that a caller going on after the failure never takes the text as whole.
  file_.CheckUnchangedSinceOpened();
  return {};
}

std::string_view PiecewiseTextReader::NextPiece() {
  if (!started_) {
    started_ = true;
    out_.reset(new char[piece_ + 2 * kLineScanLookAhead]);  // breaks only shrink the text
    kept_ = Start();
    afterMark_ = true;
    ended_ = false;
  }
  // Reads until some text comes out: a read that ends inside a character gives none.
  while (true) {
    std::size_t filled = kept_;
    if (!afterMark_) {
      if (atEnd_ && kept_ == 0) {
        return Ended();
      }
      filled = Fill();
    }
    const std::size_t skip = afterMark_ ? MarkLength(in_.get(), filled) : 0;
    afterMark_ = false;
    std::size_t written = 0;
    pieceLongest_ = 0;
    const std::size_t used =
        skip + Scan::Run(*this, reinterpret_cast<const unsigned char*>(in_.get()) + skip,
                         filled - skip, atEnd_, out_.get(), written);
    kept_ = filled - used;
    std::memmove(in_.get(), in_.get() + used, kept_);
    pieceLongest_ = std::max(pieceLongest_, lineLength_);
    if (written > 0) {
      return {out_.get(), written};
    }
    if (atEnd_ && kept_ == 0) {
      return Ended();
    }
  }
}

}  // namespace vyx
