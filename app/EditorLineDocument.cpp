#include "EditorLineDocument.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "BufferBytes.h"
#include "EditorLoad.h"
#include "LineSearch.h"
#include "TUSynMemo.h"
#include "Utf8.h"

namespace vyx {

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

std::string_view EditorLineDocument::LineUtf8(int index, std::string& scratch) const {
  if (const std::string* held = held_.Find(index)) {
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
    const int held = held_.NextFrom(from);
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
    if (text.FindIn(*held_.Find(held), 0) != SubstringSearch::npos) {
      return held;
    }
    from = held + 1;
  }
  return to;
}

int EditorLineDocument::FindInBuffer(int from, int to, const SubstringSearch& text) const {
  class BufferLines {
   public:
    explicit BufferLines(const EditorCalls& editor) : editor_(editor) {}
    std::size_t Start(int line) const { return Offset(editor_.LineStart(line)); }
    std::size_t End(int line) const { return Offset(editor_.LineEnd(line)); }
    int LineAt(std::size_t offset, int, int) const {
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
  const int held = held_.NextFrom(first);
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

std::shared_ptr<const std::u16string> EditorLineDocument::SharedLineText(int index) const {
  if (std::shared_ptr<const std::u16string> text = held_.SharedText(index)) {
    return text;
  }
  return LineDocument::SharedLineText(index);
}

void EditorLineDocument::ReplaceLine(int index, std::u16string_view text) {
  if (held_.Find(index) != nullptr) {
    HoldChangedLine(index, std::make_shared<const std::string>(BufferText(text)));
    return;
  }
  const std::string bytes = BufferText(text);
  const EditorCalls editor = memo_.Calls();
  TUSynMemo::ProgramChange change(memo_);
  editor.Replace(editor.LineStart(index), editor.LineEnd(index), bytes);
}

void EditorLineDocument::ChangeLine(int index, std::u16string_view now, const LineChange& change) {
  const std::string* held = held_.Find(index);
  if (held == nullptr) {
    ChangeBufferLine(index, now, change);
    return;
  }
  if (std::optional<std::string> bytes = SplicedBytes(*held, now, change)) {
    HoldChangedLine(index, std::make_shared<const std::string>(std::move(*bytes)));
  } else {
    ReplaceLine(index, Spliced(now, change));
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

// The held bytes and the stand-in change in one undo step: the editor's history holds the
// stand-in's change as usual, and the held bytes' change as a step of the program's own, which
// names the step of HeldLongLines that says what the line held before and after.
void EditorLineDocument::HoldChangedLine(int index, HeldLongLines::Bytes bytes) {
  const EditorCalls editor = memo_.Calls();
  TUSynMemo::ProgramChange change(memo_);
  editor.BeginUndoGroup();
  const std::string_view standIn = HeldLongLines::StandIn(*bytes);
  editor.AddUndoStep(held_.Change(index, bytes));
  editor.Replace(editor.LineStart(index), editor.LineEnd(index), standIn);
  editor.EndUndoGroup();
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
  held_.ForgetHistory();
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
  held_.Clear();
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
  firstLongLine_ = held_.First();
  memo_.KeepFromTyping(HoldsLongLines());
  MoveToTopLeft();
}

void EditorLineDocument::LoadText(ReadableFile& file) {
  EditorLoad::Loaded loaded = EditorLoad(memo_.DocumentMaker(), loadProgress_).Read(file);
  TUSynMemo::ProgramChange change(memo_);
  memo_.ShowDocument(loaded.document);
  held_.TakeOver(std::move(loaded.held));
  SettleNewText(loaded.noLines);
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
