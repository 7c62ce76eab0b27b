#pragma once

#include <QAccessibleWidget>
#include <utility>

#include "EditorCalls.h"

namespace vyx {

class TUSynMemo;

// What a screen reader or a GUI automation tool sees of the editor pane: an editable text whose
// offsets count characters (code points) from the start of the text. Every offset it is given is
// first moved into the text, so no request can reach past either end. It takes the place of the
// editor component's own interface, which crashes on offsets past the end.
class TUSynMemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TUSynMemoAccessible(TUSynMemo& memo);

  // Makes Qt hand out this interface for every TUSynMemo; once is enough.
  static void Install();

  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  using Span = std::pair<long, long>;  // buffer positions, begin and end

  TUSynMemo& Memo() const;
  // The editor's calls, with its count of characters per line asked for.
  EditorCalls IndexedCalls() const;
  long Length() const;
  // Buffer position of a character offset, moved into the text first; and back.
  long PositionOf(int offset) const;
  int OffsetOf(long position) const;
  long CharacterAfter(long position) const;
  QString TextOf(Span span, int* startOffset, int* endOffset) const;
  // The character, word, line or whole text that holds the character at position.
  Span UnitAt(long position, QAccessible::TextBoundaryType boundaryType) const;

  mutable void* indexedDocument_ = nullptr;  // the document asked to count characters
};

}  // namespace vyx
