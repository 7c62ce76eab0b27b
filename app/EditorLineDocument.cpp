#include "EditorLineDocument.h"

#include <cstring>

#include "TUSynMemo.h"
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

constexpr std::size_t kEditingRoom = std::size_t{1} << 20;

// Joins the lines with LF inside the file's own bytes: each line moves only towards the front.
std::size_t JoinInPlace(TextLines& text) {
  char* bytes = text.bytes.data();
  std::size_t written = 0;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (i > 0) {
      bytes[written++] = '\n';
    }
    const LineSpan span = text.lines[i];
    std::memmove(bytes + written, bytes + span.offset, span.length);
    written += span.length;
  }
  return written;
}

}  // namespace

EditorLineDocument::EditorLineDocument(TUSynMemo& memo) : memo_(memo) {}

long EditorLineDocument::Length() const {
  return memo_.Send(QsciScintillaBase::SCI_GETLENGTH);
}

int EditorLineDocument::LineCount() const {
  if (noLines_ && Length() == 0) {
    return 0;
  }
  return static_cast<int>(memo_.Send(QsciScintillaBase::SCI_GETLINECOUNT));
}

std::string_view EditorLineDocument::LineUtf8(int index, std::string& scratch) const {
  const auto line = static_cast<unsigned long>(index);
  const long start = memo_.Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
  const long end = memo_.Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
  // A copy of the line: a pointer into the buffer would move the buffer's gap to the end, which
  // costs a move of half the buffer for every line that Apply reads between its changes.
  scratch.resize(static_cast<std::size_t>(end - start) + 1);
  memo_.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, scratch.data());
  scratch.resize(static_cast<std::size_t>(end - start));
  return scratch;
}

std::u16string_view EditorLineDocument::LineText(int index, std::u16string& scratch) const {
  scratch.clear();
  // Everything in the buffer came from checked files or from Qt's own UTF-8: it is well-formed.
  AppendUtf16(LineUtf8(index, utf8Scratch_), scratch);
  return scratch;
}

void EditorLineDocument::ReplaceLine(int index, std::u16string_view text) {
  const std::string bytes = BufferText(text);
  const auto line = static_cast<unsigned long>(index);
  TUSynMemo::ProgramChange change(memo_);
  memo_.Send(QsciScintillaBase::SCI_SETTARGETRANGE,
             static_cast<unsigned long>(memo_.Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line)),
             memo_.Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
  memo_.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.data());
}

void EditorLineDocument::AppendLine(std::u16string_view text) {
  std::string bytes;
  if (LineCount() > 0) {
    bytes += '\n';
  }
  bytes += BufferText(text);
  noLines_ = false;
  TUSynMemo::ProgramChange change(memo_);
  memo_.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, bytes.size(), bytes.data());
}

void EditorLineDocument::MoveToTopLeft() {
  memo_.SetEmptySelection(0);
  memo_.Send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
  memo_.Send(QsciScintillaBase::SCI_SETXOFFSET, 0);
  caret_ = {};
}

void EditorLineDocument::EmptyHistories() {
  memo_.Send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  memo_.Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
  // Emptying the history also closed the batch's undo group, which UpdateEnds will close.
  if (undoGroupOpen_) {
    memo_.Send(QsciScintillaBase::SCI_BEGINUNDOACTION);
  }
}

void EditorLineDocument::RemoveAllLines() {
  TUSynMemo::ProgramChange change(memo_);
  memo_.Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
  memo_.Send(QsciScintillaBase::SCI_CLEARALL);
  EmptyHistories();
  noLines_ = true;
  MoveToTopLeft();
}

void EditorLineDocument::Reset() {
  UpdateBracket bracket(*this);
  RemoveAllLines();
}

void EditorLineDocument::TakeLines(TextLines&& text) {
  const std::size_t length = JoinInPlace(text);
  TUSynMemo::ProgramChange change(memo_);
  memo_.Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
  // Room for the first edits as well: growing a large buffer later holds up the first key.
  memo_.Send(QsciScintillaBase::SCI_ALLOCATE, length + kEditingRoom);
  memo_.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, length, text.bytes.data());
  EmptyHistories();
  noLines_ = text.lines.empty();
  MoveToTopLeft();
}

void EditorLineDocument::UpdateBegins() {
  const long position = memo_.CaretPosition();
  caret_.line =
      memo_.Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  caret_.column =
      memo_.Send(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(position));
  memo_.Send(QsciScintillaBase::SCI_BEGINUNDOACTION);
  undoGroupOpen_ = true;
}

void EditorLineDocument::UpdateEnds() {
  undoGroupOpen_ = false;
  memo_.Send(QsciScintillaBase::SCI_ENDUNDOACTION);
  const long lastLine = memo_.Send(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
  const long line = std::min(caret_.line, lastLine);
  const long position = memo_.Send(QsciScintillaBase::SCI_FINDCOLUMN,
                                   static_cast<unsigned long>(line), caret_.column);
  memo_.SetEmptySelection(position);
}

}  // namespace vyx
