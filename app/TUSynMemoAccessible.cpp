#include "TUSynMemoAccessible.h"

#include <algorithm>
#include <string>

#include "TUSynMemo.h"

namespace vyx {
namespace {

using Sci = QsciScintillaBase;

QAccessibleInterface* MemoInterface(const QString&, QObject* object) {
  if (auto* memo = qobject_cast<TUSynMemo*>(object)) {
    return new TUSynMemoAccessible(*memo);
  }
  return nullptr;
}

auto Unsigned(long value) {
  return static_cast<unsigned long>(value);
}

}  // namespace

void TUSynMemoAccessible::Install() {
  // Qt asks the factories installed last first, so this one wins over the editor component's,
  // which its widgets install when the first of them is made.
  QAccessible::installFactory(MemoInterface);
}

TUSynMemoAccessible::TUSynMemoAccessible(TUSynMemo& memo)
    : QAccessibleWidget(&memo, QAccessible::EditableText) {
  // A count of characters per line, kept up to date by the editor, so that offsets and
  // positions convert without counting from the start of a large text.
  memo.Send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF32);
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
  return Memo().Send(Sci::SCI_GETLENGTH);
}

int TUSynMemoAccessible::characterCount() const {
  const long lines = Memo().Send(Sci::SCI_GETLINECOUNT);
  const long lastStart = Memo().Send(Sci::SCI_POSITIONFROMLINE, Unsigned(lines - 1));
  return static_cast<int>(Memo().Send(Sci::SCI_INDEXPOSITIONFROMLINE, Unsigned(lines - 1),
                                      Sci::SC_LINECHARACTERINDEX_UTF32) +
                          Memo().Send(Sci::SCI_COUNTCHARACTERS, Unsigned(lastStart), Length()));
}

long TUSynMemoAccessible::PositionOf(int offset) const {
  const int clamped = std::clamp(offset, 0, characterCount());
  const long line = Memo().Send(Sci::SCI_LINEFROMINDEXPOSITION, Unsigned(clamped),
                                Sci::SC_LINECHARACTERINDEX_UTF32);
  const long lineStart = Memo().Send(Sci::SCI_POSITIONFROMLINE, Unsigned(line));
  const long lineOffset =
      Memo().Send(Sci::SCI_INDEXPOSITIONFROMLINE, Unsigned(line), Sci::SC_LINECHARACTERINDEX_UTF32);
  return Memo().Send(Sci::SCI_POSITIONRELATIVE, Unsigned(lineStart), clamped - lineOffset);
}

int TUSynMemoAccessible::OffsetOf(long position) const {
  const long clamped = std::clamp(position, 0L, Length());
  const long line = Memo().Send(Sci::SCI_LINEFROMPOSITION, Unsigned(clamped));
  const long lineStart = Memo().Send(Sci::SCI_POSITIONFROMLINE, Unsigned(line));
  return static_cast<int>(Memo().Send(Sci::SCI_INDEXPOSITIONFROMLINE, Unsigned(line),
                                      Sci::SC_LINECHARACTERINDEX_UTF32) +
                          Memo().Send(Sci::SCI_COUNTCHARACTERS, Unsigned(lineStart), clamped));
}

long TUSynMemoAccessible::CharacterAfter(long position) const {
  if (position >= Length()) {
    return Length();
  }
  return Memo().Send(Sci::SCI_POSITIONRELATIVE, Unsigned(position), 1);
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
  std::string bytes(static_cast<std::size_t>(end - begin) + 1, '\0');
  Memo().SendScintilla(Sci::SCI_GETTEXTRANGE, begin, end, bytes.data());
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(end - begin));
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
      const long end = Memo().Send(Sci::SCI_WORDENDPOSITION, Unsigned(position), 0);
      return {Memo().Send(Sci::SCI_WORDSTARTPOSITION, Unsigned(end), 0), end};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
      // A line with its line break; each line of a plain text is a paragraph of its own.
      const long line = Memo().Send(Sci::SCI_LINEFROMPOSITION, Unsigned(position));
      return {Memo().Send(Sci::SCI_POSITIONFROMLINE, Unsigned(line)),
              Memo().Send(Sci::SCI_POSITIONFROMLINE, Unsigned(line + 1))};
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
  const long before = Memo().Send(Sci::SCI_POSITIONRELATIVE, Unsigned(unitStart), -1);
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
  return Memo().Send(Sci::SCI_GETSELECTIONEMPTY) != 0 ? 0 : 1;
}

void TUSynMemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
  if (selectionIndex == 0 && selectionCount() == 1) {
    *startOffset = OffsetOf(Memo().Send(Sci::SCI_GETSELECTIONSTART));
    *endOffset = OffsetOf(Memo().Send(Sci::SCI_GETSELECTIONEND));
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
    Memo().Send(Sci::SCI_SETSEL, Unsigned(PositionOf(startOffset)), PositionOf(endOffset));
  }
}

int TUSynMemoAccessible::cursorPosition() const {
  return OffsetOf(Memo().CaretPosition());
}

void TUSynMemoAccessible::setCursorPosition(int position) {
  Memo().Send(Sci::SCI_GOTOPOS, Unsigned(PositionOf(position)));
}

QRect TUSynMemoAccessible::characterRect(int offset) const {
  TUSynMemo& memo = Memo();
  const long position = PositionOf(offset);
  const int x = static_cast<int>(memo.Send(Sci::SCI_POINTXFROMPOSITION, 0, position));
  const int y = static_cast<int>(memo.Send(Sci::SCI_POINTYFROMPOSITION, 0, position));
  const long line = memo.Send(Sci::SCI_LINEFROMPOSITION, Unsigned(position));
  const long lineEnd = memo.Send(Sci::SCI_GETLINEENDPOSITION, Unsigned(line));
  int width = 0;
  if (position < lineEnd) {
    width =
        static_cast<int>(memo.Send(Sci::SCI_POINTXFROMPOSITION, 0, CharacterAfter(position))) - x;
  } else {
    // The line break or the end of the text: as wide as a blank.
    width =
        static_cast<int>(memo.SendScintilla(Sci::SCI_TEXTWIDTH, Unsigned(Sci::STYLE_DEFAULT), " "));
  }
  const int height = static_cast<int>(memo.Send(Sci::SCI_TEXTHEIGHT, Unsigned(line)));
  return {memo.viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height)};
}

int TUSynMemoAccessible::offsetAtPoint(const QPoint& point) const {
  TUSynMemo& memo = Memo();
  const QPoint local = memo.viewport()->mapFromGlobal(point);
  if (!memo.viewport()->rect().contains(local)) {
    return -1;
  }
  const long position =
      memo.Send(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, Unsigned(local.x()), local.y());
  return position < 0 ? -1 : OffsetOf(position);
}

void TUSynMemoAccessible::scrollToSubstring(int startIndex, int endIndex) {
  Memo().Send(Sci::SCI_SCROLLRANGE, Unsigned(PositionOf(endIndex)), PositionOf(startIndex));
}

QString TUSynMemoAccessible::attributes(int, int* startOffset, int* endOffset) const {
  // The colours tell the syntax only; the text has no attributes of its own.
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

}  // namespace vyx
