#pragma once

#include <string>
#include <vector>

#include "LineDocument.h"
#include "LineSpans.h"
#include "TextFileReader.h"

namespace vyx {

// A line document that keeps its lines in memory, for use without a window.
//
// Lines are stored as UTF-8 (a lone surrogate in a three-byte form of its own), and a loaded
// file's lines stay where they are in the file's bytes: a loaded document takes little more
// memory than its file, where one string of UTF-16 per line would take about three times as
// much. A line that is put anew goes into a second buffer unless it fits in its old place.
class MemoryLineDocument : public LineDocument {
 public:
  MemoryLineDocument() = default;

 protected:
  int LineCount() const override { return static_cast<int>(lines_.Count()); }
  std::u16string_view LineText(int index, std::u16string& scratch) const override;
  std::string_view LineUtf8(int index, std::string& scratch) const override;
  StoredLines StoredRun(int first) const override;
  int FindUtf8(int from, int to, const SubstringSearch& text) const override;
  void ReplaceLine(int index, std::u16string_view text) override;
  void AppendLine(std::u16string_view text) override;
  void RemoveAllLines() override;
  void LoadText(ReadableFile& file) override;
  // Replaces all lines by those of a text read and split in full.
  void TakeText(TextLines&& text);

 private:
  // Offsets below loaded_.size() are in loaded_, the rest in added_ (less loaded_.size()).
  std::string_view Bytes(const LineSpan& span) const;
  // Puts the text's storage form into encoded_.
  void Encode(std::u16string_view text);
  LineSpan AddText(std::string_view bytes);
  bool IsAdded(const LineSpan& span) const { return span.offset >= loaded_.size(); }
  void CompactAddedIfWasteful();

  FileBytes loaded_;
  std::string added_;
  std::size_t addedInUse_ = 0;  // bytes of added_ that lines still point to
  // Whether a line was put with a lone surrogate since the last load. Loaded lines are checked
  // UTF-8, so until then no line needs to be looked at for one.
  bool mayHoldLoneSurrogate_ = false;
  // Whether every line lies in loaded_, each after the one before it, as since the last load
  // until a line is put into added_.
  bool linesInFileOrder_ = true;
  LineSpans lines_;
  std::string encoded_;  // reused for each put, to spare an allocation per line
};

}  // namespace vyx
