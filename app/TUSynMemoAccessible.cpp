#include "TUSynMemoAccessible.h"

#include <algorithm>
#include <string>

#include "TUSynMemo.h"

namespace vyx {
namespace {

QAccessibleInterface* MemoInterface(const QString&, QObject* object) {
  if (auto* memo = qobject_cast<TUSynMemo*>(object)) {
    return new TUSynMemoAccessible(*memo);
  }
  return nullptr;
}

}  // namespace

void TUSynMemoAccessible::Install() {
  // Qt asks the factories installed last first, so this one wins over the editor component's,
  // which its widgets install when the first of them is made.
  QAccessible::installFactory(MemoInterface);
}

TUSynMemoAccessible::TUSynMemoAccessible(TUSynMemo& memo)
    : QAccessibleWidget(&memo, QAccessible::EditableText) {}

// A count of characters per line, kept up to date by the editor, so that offsets and positions
// convert without counting from the start of a large text. Asked for only once a client wants
// offsets: Qt makes this interface also when no client listens, and keeping the count costs a
// pass over every line the editor takes in, which doubles the time a large file takes to load.
EditorCalls TUSynMemoAccessible::IndexedCalls() const {
  const EditorCalls editor = Memo().Calls();
  // Each document keeps its own count; a load brings a new one.
  void* const document = editor.Shown();
  if (indexedDocument_ != document) {
    editor.AllocateCharacterIndex();
    indexedDocument_ = document;
  }
  return editor;
}

TUSynMemo& TUSynMemoAccessible::Memo() const {
  return *static_cast<TUSynMemo*>(widget());
}

QAccessible::State TUSynMemoAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !Memo().isReadOnly();
  state.readOnly = Memo().isReadOnly();
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

void* TUSynMemoAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

long TUSynMemoAccessible::Length() const {
  return Memo().Calls().Length();
}

int TUSynMemoAccessible::characterCount() const {
  const EditorCalls editor = IndexedCalls();
  const long lastLine = editor.LineCount() - 1;
  return static_cast<int>(editor.CharacterIndexOfLine(lastLine) +
                          editor.CountCharacters(editor.LineStart(lastLine), Length()));
}

long TUSynMemoAccessible::PositionOf(int offset) const {
  const EditorCalls editor = IndexedCalls();
  const int clamped = std::clamp(offset, 0, characterCount());
  const long line = editor.LineOfCharacterIndex(clamped);
  return editor.PositionRelative(editor.LineStart(line),
                                 clamped - editor.CharacterIndexOfLine(line));
}

int TUSynMemoAccessible::OffsetOf(long position) const {
  const EditorCalls editor = IndexedCalls();
  const long clamped = std::clamp(position, 0L, Length());
  const long line = editor.LineOf(clamped);
  return static_cast<int>(editor.CharacterIndexOfLine(line) +
                          editor.CountCharacters(editor.LineStart(line), clamped));
}

long TUSynMemoAccessible::CharacterAfter(long position) const {
  if (position >= Length()) {
    return Length();
  }
  return Memo().Calls().PositionRelative(position, 1);
}

QString TUSynMemoAccessible::TextOf(Span span, int* startOffset, int* endOffset) const {
  const long length = Length();
  const long begin = std::clamp(span.first, 0L, length);
  const long end = std::clamp(span.second, begin, length);
  if (startOffset != nullptr) {
    *startOffset = OffsetOf(begin);
  }
  if (endOffset != nullptr) {
    *endOffset = OffsetOf(end);
  }
  std::string scratch;
  const std::string_view bytes = Memo().Calls().TextRange(begin, end, scratch);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString TUSynMemoAccessible::text(int startOffset, int endOffset) const {
  const long begin = PositionOf(startOffset);
  return TextOf({begin, std::max(begin, PositionOf(endOffset))}, nullptr, nullptr);
}

TUSynMemoAccessible::Span TUSynMemoAccessible::UnitAt(
    long position, QAccessible::TextBoundaryType boundaryType) const {
  switch (boundaryType) {
    case QAccessible::CharBoundary:
      return {position, CharacterAfter(position)};
    case QAccessible::WordBoundary: {
      // A run of word characters, of blanks or of punctuation, as the editor's word moves see it.
      const long end = Memo().Calls().WordEnd(position);
      return {Memo().Calls().WordStart(end), end};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
      // A line with its line break; each line of a plain text is a paragraph of its own.
      const EditorCalls editor = Memo().Calls();
      const long line = editor.LineOf(position);
      return {editor.LineStart(line), editor.LineStart(line + 1)};
    }
    case QAccessible::NoBoundary:
      break;
  }
  return {0, Length()};
}

QString TUSynMemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
  return TextOf(UnitAt(PositionOf(offset), boundaryType), startOffset, endOffset);
}

QString TUSynMemoAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
  const long unitStart = UnitAt(PositionOf(offset), boundaryType).first;
  if (unitStart == 0 || boundaryType == QAccessible::NoBoundary) {
    return TextOf({0, 0}, startOffset, endOffset);
  }
  const long before = Memo().Calls().PositionRelative(unitStart, -1);
  return TextOf(UnitAt(before, boundaryType), startOffset, endOffset);
}

QString TUSynMemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  const long length = Length();
  const long unitEnd = UnitAt(PositionOf(offset), boundaryType).second;
  if (unitEnd >= length || boundaryType == QAccessible::NoBoundary) {
    return TextOf({length, length}, startOffset, endOffset);
  }
  return TextOf(UnitAt(unitEnd, boundaryType), startOffset, endOffset);
}

int TUSynMemoAccessible::selectionCount() const {
  return Memo().Calls().SelectionEmpty() ? 0 : 1;
}

void TUSynMemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
  if (selectionIndex == 0 && selectionCount() == 1) {
    *startOffset = OffsetOf(Memo().Calls().SelectionStart());
    *endOffset = OffsetOf(Memo().Calls().SelectionEnd());
  }
}

void TUSynMemoAccessible::addSelection(int startOffset, int endOffset) {
  // The pane has one selection; a new one replaces it.
  setSelection(0, startOffset, endOffset);
}

void TUSynMemoAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) {
    Memo().SetEmptySelection(Memo().CaretPosition());
  }
}

void TUSynMemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) {
    Memo().Calls().Select(PositionOf(startOffset), PositionOf(endOffset));
  }
}

int TUSynMemoAccessible::cursorPosition() const {
  return OffsetOf(Memo().CaretPosition());
}

void TUSynMemoAccessible::setCursorPosition(int position) {
  Memo().Calls().GoToPosition(PositionOf(position));
}

QRect TUSynMemoAccessible::characterRect(int offset) const {
  TUSynMemo& memo = Memo();
  const EditorCalls editor = memo.Calls();
  const long position = PositionOf(offset);
  const int x = editor.PointX(position);
  const int y = editor.PointY(position);
  const long line = editor.LineOf(position);
  // The line break or the end of the text: as wide as a blank.
  const int width = position < editor.LineEnd(line) ? editor.PointX(CharacterAfter(position)) - x
                                                    : editor.BlankWidth();
  const int height = editor.RowHeight(line);
  return {memo.viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height)};
}

int TUSynMemoAccessible::offsetAtPoint(const QPoint& point) const {
  TUSynMemo& memo = Memo();
  const QPoint local = memo.viewport()->mapFromGlobal(point);
  if (!memo.viewport()->rect().contains(local)) {
    return -1;
  }
  const long position = memo.Calls().PositionAtPoint(local.x(), local.y());
  return position < 0 ? -1 : OffsetOf(position);
}

void TUSynMemoAccessible::scrollToSubstring(int startIndex, int endIndex) {
  Memo().Calls().ScrollRange(PositionOf(endIndex), PositionOf(startIndex));
}

QString TUSynMemoAccessible::attributes(int, int* startOffset, int* endOffset) const {
  // The colours tell the syntax only; the text has no attributes of its own.
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

}  // namespace vyx
