#include "EditorLineDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "EditorDocumentFill.h"
#include "LineSearch.h"
#include "LongLineSplitter.h"
#include "PiecewiseTextReader.h"
#include "TUSynMemo.h"
#include "TUSynPasSyn.h"
#include "Utf8.h"

namespace vyx {
namespace {

// The text as the buffer holds it: UTF-8, with U+FFFD for a lone surrogate and for CR and LF.
std::string BufferText(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 2);
  if (text.find_first_of(u"\r\n") == std::u16string_view::npos) {
    AppendUtf8(text, bytes);
    return bytes;
  }
  std::u16string cleaned(text);
  for (char16_t& unit : cleaned) {
    if (unit == u'\r' || unit == u'\n') {
      unit = u'\xFFFD';
    }
  }
  AppendUtf8(cleaned, bytes);
  return bytes;
}

// How much of a held line the buffer holds as its stand-in: up to the limit, cut back to the
// start of a character.
std::size_t StandInLength(std::string_view line) {
  return Utf8CutLength(line, static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes));
}

bool IsSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// How many bytes the text takes in the buffer. Plain ASCII runs dominate VYX files: they are
// counted four code units at a time.
std::size_t BufferLength(std::u16string_view text) {
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + 4 <= text.size()) {
      std::uint64_t block;
      std::memcpy(&block, text.data() + i, sizeof block);
      if ((block & 0xFF80FF80FF80FF80ULL) == 0) {
        length += 4;
        i += 4;
        continue;
      }
    }
    const char16_t unit = text[i++];
    if (unit < 0x80) {
      length += 1;
    } else if (unit < 0x800) {
      length += 2;
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 &&
               text[i] <= 0xDFFF) {
      length += 4;
      ++i;
    } else {
      length += 3;  // also a lone surrogate, as U+FFFD
    }
  }
  return length;
}

// A change of a line whose text is now, in the line's bytes as the buffer holds them: where it
// starts, how many bytes it removes, and the bytes it puts there, so that the bytes around it
// and these give BufferText(Spliced(now, change)) without the whole line's conversion. Nothing
// where only that conversion is sure to give them: a change beside a surrogate, a line break in
// the bytes, or bytes that do not match the text where the change lies.
struct ByteChange {
  std::size_t start = 0;
  std::size_t removed = 0;
  std::string inserted;
};

std::optional<ByteChange> ChangeInBytes(std::string_view bytes, std::u16string_view now,
                                        const LineChange& change) {
  const std::size_t start = std::min(change.start, now.size());
  const std::size_t rest = std::min(start + change.removed, now.size());
  for (const std::size_t edge : {start, rest}) {
    if ((edge > 0 && IsSurrogate(now[edge - 1])) || (edge < now.size() && IsSurrogate(now[edge]))) {
      return std::nullopt;
    }
  }
  if (std::memchr(bytes.data(), '\n', bytes.size()) != nullptr ||
      std::memchr(bytes.data(), '\r', bytes.size()) != nullptr) {
    return std::nullopt;
  }
  const std::size_t byteStart = BufferLength(now.substr(0, start));
  const std::string removed = BufferText(now.substr(start, rest - start));
  if (byteStart > bytes.size() || bytes.substr(byteStart, removed.size()) != removed) {
    return std::nullopt;
  }
  return ByteChange{byteStart, removed.size(), BufferText(change.inserted)};
}

// The held bytes of a line whose text is now with the change made (see ChangeInBytes).
std::optional<std::string> SplicedHeldBytes(std::string_view held, std::u16string_view now,
                                            const LineChange& change) {
  const std::optional<ByteChange> place = ChangeInBytes(held, now, change);
  if (!place) {
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(held.size() - place->removed + place->inserted.size());
  bytes.append(held.substr(0, place->start));
  bytes.append(place->inserted);
  bytes.append(held.substr(place->start + place->removed));
  return bytes;
}

constexpr std::size_t kEditingRoom = std::size_t{1} << 20;

}  // namespace

EditorLineDocument::EditorLineDocument(TUSynMemo& memo) : memo_(memo) {}

std::uint64_t EditorLineDocument::Revision() const {
  // Both only grow, so their sum changes whenever either does.
  return LineDocument::Revision() + memo_.Modifications();
}

long EditorLineDocument::Length() const {
  return memo_.Calls().Length();
}

int EditorLineDocument::LineCount() const {
  if (noLines_ && Length() == 0) {
    return 0;
  }
  return static_cast<int>(memo_.Calls().LineCount());
}

const std::string* EditorLineDocument::HeldLine(int index) const {
  const auto held = heldLines_.find(index);
  return held == heldLines_.end() ? nullptr : held->second.get();
}

int EditorLineDocument::NextHeldLine(int index) const {
  const auto held = heldLines_.lower_bound(index);
  return held == heldLines_.end() ? -1 : held->first;
}

std::string_view EditorLineDocument::LineUtf8(int index, std::string& scratch) const {
  if (const std::string* held = HeldLine(index)) {
    return *held;
  }
  const EditorCalls editor = memo_.Calls();
  // A copy of the line: a pointer into the buffer would move the buffer's gap to the end, which
  // costs a move of half the buffer for every line that Apply reads between its changes.
  return editor.TextRange(editor.LineStart(index), editor.LineEnd(index), scratch);
}

// The whole text in one run, read in place: a walk over all lines reads it all anyway. A held
// line is searched in its own bytes, not in its stand-in.
int EditorLineDocument::FindUtf8(int from, int to, const SubstringSearch& text) const {
  while (from < to) {
    const int held = NextHeldLine(from);
    const int stretchEnd = held < 0 || held >= to ? to : held;
    if (from < stretchEnd) {
      const int found = FindInBuffer(from, stretchEnd, text);
      if (found < stretchEnd) {
        return found;
      }
    }
    if (stretchEnd == to) {
      break;
    }
    if (text.FindIn(*HeldLine(held), 0) != SubstringSearch::npos) {
      return held;
    }
    from = held + 1;
  }
  return to;
}

int EditorLineDocument::FindInBuffer(int from, int to, const SubstringSearch& text) const {
  class BufferLines final : public LinesInStretch {
   public:
    explicit BufferLines(const EditorCalls& editor) : editor_(editor) {}
    std::size_t Start(int line) const override { return Offset(editor_.LineStart(line)); }
    std::size_t End(int line) const override { return Offset(editor_.LineEnd(line)); }
    int LineAt(std::size_t offset, int, int) const override {
      return static_cast<int>(editor_.LineOf(static_cast<long>(offset)));
    }

   private:
    static std::size_t Offset(long position) { return static_cast<std::size_t>(position); }
    const EditorCalls& editor_;
  };
  const EditorCalls editor = memo_.Calls();
  return FindLineInStretch(editor.WholeText(), BufferLines(editor), from, to, text);
}

// The lines up to the next held one, whose bytes are not in the buffer. The buffer ends its lines
// with LF alone.
StoredLines EditorLineDocument::StoredRun(int first) const {
  const int held = NextHeldLine(first);
  if (held == first) {
    return {};
  }
  const EditorCalls editor = memo_.Calls();
  const long last = held >= 0 ? held - 1 : editor.LineCount() - 1;
  const long start = editor.LineStart(first);
  const std::string_view run = editor.WholeText().substr(
      static_cast<std::size_t>(start), static_cast<std::size_t>(editor.LineEnd(last) - start));
  if (std::memchr(run.data(), '\r', run.size()) != nullptr) {
    return {};  // a line break other than LF, which the editor would not make: line by line
  }
  return {run, static_cast<int>(last - first) + 1, false};
}

std::u16string_view EditorLineDocument::LineText(int index, std::u16string& scratch) const {
  scratch.clear();
  // Everything in the buffer came from checked files or from Qt's own UTF-8: it is well-formed.
  AppendUtf16(LineUtf8(index, utf8Scratch_), scratch);
  return scratch;
}

// A preview and the Apply after it plan on the same held line: its text is made once for both.
// Converting a line of many megabytes takes most of the time of planning on it.
std::shared_ptr<const std::u16string> EditorLineDocument::SharedLineText(int index) const {
  const auto held = heldLines_.find(index);
  if (held == heldLines_.end()) {
    return LineDocument::SharedLineText(index);
  }
  if (sharedFrom_.lock() == held->second) {
    if (std::shared_ptr<const std::u16string> text = sharedText_.lock()) {
      return text;
    }
  }
  auto text = std::make_shared<std::u16string>();
  AppendUtf16(*held->second, *text);
  sharedFrom_ = held->second;
  sharedText_ = text;
  return text;
}

void EditorLineDocument::ReplaceLine(int index, std::u16string_view text) {
  if (HeldLine(index) != nullptr) {
    ReplaceHeldLine(index, text);
    return;
  }
  const std::string bytes = BufferText(text);
  const EditorCalls editor = memo_.Calls();
  TUSynMemo::ProgramChange change(memo_);
  editor.Replace(editor.LineStart(index), editor.LineEnd(index), bytes);
}

void EditorLineDocument::ChangeLine(int index, std::u16string_view now, const LineChange& change) {
  const std::string* held = HeldLine(index);
  if (held == nullptr) {
    ChangeBufferLine(index, now, change);
    return;
  }
  // A held line is spliced in its bytes: converting all of a line of many megabytes to UTF-16
  // and back takes the most time of an Apply.
  if (std::optional<std::string> bytes = SplicedHeldBytes(*held, now, change)) {
    HoldChangedLine(index, std::make_shared<const std::string>(std::move(*bytes)));
  } else {
    ReplaceHeldLine(index, Spliced(now, change));
  }
}

// Only the changed characters are replaced, so that the editor's history keeps them rather than
// the whole line before and after. A line put back as it was is rewritten whole, as Put does.
void EditorLineDocument::ChangeBufferLine(int index, std::u16string_view now,
                                          const LineChange& change) {
  if (change.removed == 0 && change.inserted.empty()) {
    ReplaceLine(index, now);
    return;
  }
  const EditorCalls editor = memo_.Calls();
  const long lineStart = editor.LineStart(index);
  const std::optional<ByteChange> place =
      ChangeInBytes(editor.TextRange(lineStart, editor.LineEnd(index), utf8Scratch_), now, change);
  if (!place) {
    ReplaceLine(index, Spliced(now, change));
    return;
  }
  const long from = lineStart + static_cast<long>(place->start);
  TUSynMemo::ProgramChange programChange(memo_);
  editor.Replace(from, from + static_cast<long>(place->removed), place->inserted);
}

void EditorLineDocument::ReplaceHeldLine(int index, std::u16string_view text) {
  HoldChangedLine(index, std::make_shared<const std::string>(BufferText(text)));
}

// The held bytes and the stand-in change in one undo step: the editor's history holds the
// stand-in's change as usual, and the held bytes' change as a step of the program's own, which
// names the entry of heldLineChanges_ that says what the line held before and after.
void EditorLineDocument::HoldChangedLine(int index, HeldBytes bytes) {
  const std::string_view standIn(bytes->data(), StandInLength(*bytes));
  const EditorCalls editor = memo_.Calls();
  TUSynMemo::ProgramChange change(memo_);
  editor.BeginUndoGroup();
  heldLineChanges_.push_back({index, heldLines_[index], bytes});
  editor.AddUndoStep(static_cast<long>(heldLineChanges_.size() - 1));
  heldLines_[index] = std::move(bytes);
  editor.Replace(editor.LineStart(index), editor.LineEnd(index), standIn);
  editor.EndUndoGroup();
}

void EditorLineDocument::HistoryStepOfHeldLine(long token, bool undone) {
  if (token < 0 || static_cast<std::size_t>(token) >= heldLineChanges_.size()) {
    return;  // a step from before the history was last emptied
  }
  const HeldLineChange& change = heldLineChanges_[static_cast<std::size_t>(token)];
  heldLines_[change.line] = undone ? change.before : change.after;
}

void EditorLineDocument::AppendLine(std::u16string_view text) {
  std::string bytes;
  if (LineCount() > 0) {
    bytes += '\n';
  }
  bytes += BufferText(text);
  noLines_ = false;
  TUSynMemo::ProgramChange change(memo_);
  memo_.Calls().Append(bytes);
}

void EditorLineDocument::MoveToTopLeft() {
  const EditorCalls editor = memo_.Calls();
  editor.SetEmptySelection(0);
  editor.ScrollToTopLeft();
  caret_ = {};
}

void EditorLineDocument::EmptyHistories() {
  const EditorCalls editor = memo_.Calls();
  editor.EmptyUndoHistory();
  heldLineChanges_.clear();
  editor.SetUndoCollection(true);
  // Emptying the history also closed the batch's undo group, which UpdateEnds will close.
  if (undoGroupOpen_) {
    editor.BeginUndoGroup();
  }
}

void EditorLineDocument::RemoveAllLines() {
  const EditorCalls editor = memo_.Calls();
  TUSynMemo::ProgramChange change(memo_);
  editor.SetUndoCollection(false);
  editor.ClearAll();
  heldLines_.clear();
  SettleNewText(true);
}

void EditorLineDocument::Reset() {
  UpdateBracket bracket(*this);
  RemoveAllLines();
}

// After the whole text was replaced: no history, the caret at the start, typing as the held
// lines allow.
void EditorLineDocument::SettleNewText(bool noLines) {
  EmptyHistories();
  noLines_ = noLines;
  firstLongLine_ = heldLines_.empty() ? -1 : heldLines_.begin()->first;
  memo_.KeepFromTyping(HoldsLongLines());
  MoveToTopLeft();
}

// The file is read in pieces and handed to a new document of the editor's, which a thread of its
// own fills while this one reads on; the document shown changes only once the whole file is in.
// So the whole file never sits in memory beside the editor's copy, a file that fails to load at
// any point leaves the text as it was (memory holds both texts meanwhile), and the editor's own
// pass over the text is the only one that makes lines.
void EditorLineDocument::LoadText(ReadableFile& file) {
  PiecewiseTextReader text(file);
  const std::uint64_t fileBytes = file.Identity().size;
  const std::size_t room = static_cast<std::size_t>(fileBytes) + kEditingRoom;
  // The gauge follows the file's bytes read: the reading runs only a few pieces ahead of the
  // editor's taking them in.
  const auto waiting = [this, &text, fileBytes] {
    if (loadProgress_) {
      loadProgress_(static_cast<std::size_t>(std::min(text.PieceBytesRead(), fileBytes)),
                    static_cast<std::size_t>(fileBytes));
    }
  };
  EditorDocumentFill fill(memo_.DocumentMaker(), room);
  LongLineSplitter splitter(static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes));
  for (std::string_view piece = text.NextPiece(); !piece.empty(); piece = text.NextPiece()) {
    std::string pane = fill.SpareText();
    pane.reserve(piece.size());
    splitter.Add(piece, text.PieceLongestLine(), pane);
    fill.Add(std::move(pane), waiting);
    waiting();
  }
  std::string rest;
  splitter.End(rest);
  fill.Add(std::move(rest), waiting);
  void* const document = fill.Finish(waiting);

  TUSynMemo::ProgramChange change(memo_);
  memo_.ShowDocument(document);
  heldLines_ = std::move(splitter.Held());
  SettleNewText(text.LineCount() == 0);
}

void EditorLineDocument::UpdateBegins() {
  const EditorCalls editor = memo_.Calls();
  const long position = editor.Caret();
  caret_.line = editor.LineOf(position);
  caret_.column = editor.Column(position);
  editor.BeginUndoGroup();
  undoGroupOpen_ = true;
}

void EditorLineDocument::UpdateEnds() {
  const EditorCalls editor = memo_.Calls();
  undoGroupOpen_ = false;
  editor.EndUndoGroup();
  const long line = std::min(caret_.line, editor.LineCount() - 1);
  editor.SetEmptySelection(editor.PositionAtColumn(line, caret_.column));
}

}  // namespace vyx
