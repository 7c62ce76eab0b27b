#pragma once

#include <functional>
#include <string>

#include "MemoryLineDocument.h"
#include "PiecewiseTextReader.h"
#include "ReadableFile.h"
#include "TextFileReader.h"

namespace vyx::testing {

// An in-memory document that loads the way the window's editor does: through the piecewise
// reader, and only once its pieces reached the end are the old lines replaced. So the core's part
// of the editor's load is tested without a window.
class PiecewiseLoadedDocument : public MemoryLineDocument {
 public:
  explicit PiecewiseLoadedDocument(std::size_t piece = PiecewiseTextReader::kUsualPiece)
      : piece_(piece) {}

  // Called after each piece of each load with the load's number (from 1, counting every read
  // of the file) and the piece's, so that a test can change the file while it is read.
  std::function<void(int load, int piece)> afterPiece;
  int loads = 0;

 protected:
  void LoadText(ReadableFile& file) override {
    ++loads;
    PiecewiseTextReader reader(file, piece_);
    std::string joined;
    int piece = 0;
    for (std::string_view text = reader.NextPiece(); !text.empty(); text = reader.NextPiece()) {
      joined += text;
      if (afterPiece) {
        afterPiece(loads, ++piece);
      }
    }
    // The pieces join the lines with LF, which splits back into the same lines.
    TakeText(SplitIntoLines(FileBytes(joined.begin(), joined.end())));
  }

 private:
  std::size_t piece_;
};

}  // namespace vyx::testing
