#include "MemoryLineDocument.h"

#include <algorithm>
#include <cstring>

#include "LineSearch.h"
#include "TextFileReader.h"
#include "Utf8.h"

namespace vyx {
namespace {

// Below this much unused space the added buffer is never rewritten.
constexpr std::size_t kToleratedWaste = 1 << 20;

}  // namespace

std::string_view MemoryLineDocument::Bytes(const LineSpan& span) const {
  if (IsAdded(span)) {
    return std::string_view(added_).substr(span.offset - loaded_.size(), span.length);
  }
  return std::string_view(loaded_.data() + span.offset, span.length);
}

std::u16string_view MemoryLineDocument::LineText(int index, std::u16string& scratch) const {
  scratch.clear();
  AppendUtf16(Bytes(lines_[static_cast<std::size_t>(index)]), scratch);
  return scratch;
}

std::string_view MemoryLineDocument::LineUtf8(int index, std::string& scratch) const {
  const std::string_view bytes = Bytes(lines_[static_cast<std::size_t>(index)]);
  if (!mayHoldLoneSurrogate_ || !HoldsLoneSurrogate(bytes)) {
    return bytes;
  }
  scratch.clear();
  AppendWellFormed(bytes, scratch);
  return scratch;
}

// A loaded file in the saved form is one piece already, except where lines were put anew: a
// line put in its old place with the same length keeps the piece whole, any other put breaks it.
StoredLines MemoryLineDocument::StoredRun(int first) const {
  if (mayHoldLoneSurrogate_) {
    return {};
  }
  const LineSpan firstSpan = lines_[static_cast<std::size_t>(first)];
  if (IsAdded(firstSpan)) {
    return {};
  }
  std::size_t end = firstSpan.offset + firstSpan.length;
  std::size_t next = static_cast<std::size_t>(first) + 1;
  for (; next < lines_.Count(); ++next) {
    const LineSpan span = lines_[next];
    if (span.offset != end + 2 || IsAdded(span) || loaded_[end] != '\r' ||
        loaded_[end + 1] != '\n') {
      break;
    }
    end = span.offset + span.length;
  }
  return {std::string_view(loaded_.data() + firstSpan.offset, end - firstSpan.offset),
          static_cast<int>(next - static_cast<std::size_t>(first))};
}

// Lines in file order lie one after the other in loaded_, with their line breaks (and the rest
// of lines put shorter in their place) between them: the whole stretch is searched in one run.
int MemoryLineDocument::FindUtf8(int from, int to, const SubstringSearch& text) const {
  if (!linesInFileOrder_ || mayHoldLoneSurrogate_) {
    return LineDocument::FindUtf8(from, to, text);
  }
  class LoadedLines {
   public:
    explicit LoadedLines(const LineSpans& lines) : lines_(lines) {}
    std::size_t Start(int line) const { return lines_.Offset(Index(line)); }
    std::size_t End(int line) const {
      const LineSpan span = lines_[Index(line)];
      return span.offset + span.length;
    }
    // In file order the offsets grow with the index: a binary search.
    int LineAt(std::size_t offset, int first, int end) const {
      while (end - first > 1) {
        const int middle = first + (end - first) / 2;
        if (lines_.Offset(Index(middle)) <= offset) {
          first = middle;
        } else {
          end = middle;
        }
      }
      return first;
    }

   private:
    static std::size_t Index(int line) { return static_cast<std::size_t>(line); }
    const LineSpans& lines_;
  };
  return FindLineInStretch(std::string_view(loaded_.data(), loaded_.size()), LoadedLines(lines_),
                           from, to, text);
}

LineSpan MemoryLineDocument::AddText(std::string_view bytes) {
  linesInFileOrder_ = false;
  const LineSpan span{loaded_.size() + added_.size(), bytes.size()};
  added_.append(bytes);
  addedInUse_ += bytes.size();
  return span;
}

void MemoryLineDocument::Encode(std::u16string_view text) {
  encoded_.clear();
  AppendStorageUtf8(text, encoded_);
  if (!mayHoldLoneSurrogate_ && HoldsLoneSurrogate(encoded_)) {
    mayHoldLoneSurrogate_ = true;
  }
}

void MemoryLineDocument::ReplaceLine(int index, std::u16string_view text) {
  Encode(text);
  const auto at = static_cast<std::size_t>(index);
  const LineSpan span = lines_[at];
  if (encoded_.size() <= span.length) {
    // Same length or shorter, as most replacements and products are: overwrite in place.
    char* place = IsAdded(span) ? added_.data() + (span.offset - loaded_.size())
                                : loaded_.data() + span.offset;
    std::memcpy(place, encoded_.data(), encoded_.size());
    if (IsAdded(span)) {
      addedInUse_ -= span.length - encoded_.size();
    }
    lines_.Set(at, {span.offset, encoded_.size()});
    return;
  }
  if (IsAdded(span)) {
    addedInUse_ -= span.length;
  }
  lines_.Set(at, AddText(encoded_));
  CompactAddedIfWasteful();
}

void MemoryLineDocument::AppendLine(std::u16string_view text) {
  Encode(text);
  lines_.Add(AddText(encoded_));
}

void MemoryLineDocument::RemoveAllLines() {
  // Give the memory back too: the next load may be of a much smaller file.
  FileBytes().swap(loaded_);
  std::string().swap(added_);
  lines_ = LineSpans();
  addedInUse_ = 0;
  mayHoldLoneSurrogate_ = false;
  linesInFileOrder_ = true;
}

void MemoryLineDocument::LoadText(ReadableFile& file) {
  // Checked and split in full before anything is removed, so a bad file changes nothing.
  TextLines text = ReadTextLines(file);
  file.CheckUnchangedSinceOpened();
  TakeText(std::move(text));
}

void MemoryLineDocument::TakeText(TextLines&& text) {
  RemoveAllLines();
  loaded_ = std::move(text.bytes);
  lines_ = std::move(text.lines);
}

// Lines put again and again leave their old texts behind in added_; once those outweigh the
// texts in use, the buffer is rewritten with only the latter.
void MemoryLineDocument::CompactAddedIfWasteful() {
  const std::size_t waste = added_.size() - addedInUse_;
  if (waste <= kToleratedWaste || waste <= addedInUse_) {
    return;
  }
  std::string compact;
  compact.reserve(addedInUse_);
  for (std::size_t index = 0; index < lines_.Count(); ++index) {
    const LineSpan span = lines_[index];
    if (IsAdded(span)) {
      lines_.Set(index, {loaded_.size() + compact.size(), span.length});
      compact.append(Bytes(span));
    }
  }
  added_ = std::move(compact);
}

}  // namespace vyx
