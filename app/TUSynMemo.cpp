#include "TUSynMemo.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "EditorLineDocument.h"
#include "LineNumberGutter.h"
#include "ScreenFont.h"
#include "TUSynMemoAccessible.h"
#include "TUSynPasSyn.h"

namespace vyx {

TUSynMemo::TUSynMemo(QWidget* parent)
    : QsciScintilla(parent),
      lines_(std::make_unique<EditorLineDocument>(*this)),
      textFont_(FontOfCharacterHeight(QStringLiteral("Courier New"), 13, *this)) {
  highlighter_ = new TUSynPasSyn(textFont_, this);
  gutter_ = new LineNumberGutter(*this);
  SetUpDocument();
  SetUpLook();
  const EditorCalls editor = Calls();
  // Only the notifications sent before a change: the ones after it make the editor count the
  // characters from the start of the buffer on every edit, which costs a large file dearly.
  // The program's own undo steps carry no text.
  editor.SetModificationEvents(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER);
  editor.ScrollJustEnoughForTheCaret();
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int, int type, const char*, int, int, int, int, int, int token, int) {
            NoteModification(type, token);
          });
  // The gutter reads the rows from the editor when it paints; these tell that they may have moved.
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, gutter_, [this] { gutter_->FollowView(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, gutter_,
          [this] { gutter_->FollowView(); });
  TUSynMemoAccessible::Install();
  PlaceGutter();
}

TUSynMemo::~TUSynMemo() = default;

// The settings that the component keeps with each document rather than with the view.
void TUSynMemo::SetUpDocument() {
  setUtf8(true);
  // Lines end at LF in the buffer; files get CR LF when saved, whatever they held.
  Calls().SetLineEndsLf();
  setTabWidth(8);
  AllowChanges(programChange_);
}

EditorCalls TUSynMemo::DocumentMaker() {
  if (documentMaker_ == nullptr) {
    documentMaker_ = std::make_unique<QsciScintillaBase>();
  }
  return EditorCalls(*documentMaker_);
}

void TUSynMemo::ShowDocument(void* document) {
  const EditorCalls editor = Calls();
  editor.Show(document);
  if (document != nullptr) {
    editor.Release(document);
  }
  SetUpDocument();
}

void TUSynMemo::SetUpLook() {
  const EditorCalls editor = Calls();
  setLexer(highlighter_);
  // Behind the ends of the lines and below the last line too.
  editor.SetDefaultStyleColours(TUSynPasSyn::Navy(), palette().color(QPalette::WindowText));
  // The line numbers are the gutter's; the editor's own margins are not shown.
  const int margins = editor.MarginCount();
  for (int margin = 0; margin < margins; ++margin) {
    setMarginWidth(margin, 0);
  }
  setWrapMode(WrapNone);
  setEdgeMode(EdgeNone);
  setCaretLineVisible(false);
  // No annotations are shown, and while they may be, the component visits every line when a
  // document is shown or lines are inserted.
  setAnnotationDisplay(AnnotationHidden);
  setReadOnly(false);
  // The selection looks the same with and without the keyboard focus.
  const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
  const QColor highlightText = palette().color(QPalette::Active, QPalette::HighlightedText);
  setSelectionBackgroundColor(highlight);
  setSelectionForegroundColor(highlightText);
  editor.SetOtherSelectionColours(highlight, highlightText);
  // The caret is drawn inverted, as a black one would vanish on the navy background.
  const QColor navy = TUSynPasSyn::Navy();
  setCaretForegroundColor(QColor(255 - navy.red(), 255 - navy.green(), 255 - navy.blue()));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor.ScrollWidthFollowsLinesShown();
  // A paint styles only a bounded number of lines before the painted ones; the rest of the
  // document is styled in the background, so a jump into a large file never waits for it.
  editor.StyleAllWhenIdle();
}

void TUSynMemo::PlaceGutter() {
  const int width = gutter_->WidthFor(Calls().LineCount());
  if (width != gutterWidth_) {
    gutterWidth_ = width;
    setViewportMargins(width, 0, 0, 0);
  }
  const QRect text = viewport()->geometry();
  gutter_->setGeometry(text.left() - gutterWidth_, text.top(), gutterWidth_, text.height());
}

void TUSynMemo::resizeEvent(QResizeEvent* event) {
  QsciScintilla::resizeEvent(event);
  if (gutter_ != nullptr) {
    PlaceGutter();
  }
}

// Whatever an event did to the text and the view: the window hears of the user's edits, and the
// gutter follows at once. The editor tells of scrolling only while it paints, which would leave
// the numbers a paint behind the text.
void TUSynMemo::AfterEvent() {
  ReportUserEdits();
  if (gutter_ == nullptr) {
    return;
  }
  if (gutter_->WidthFor(Calls().LineCount()) != gutterWidth_) {
    PlaceGutter();
  }
  gutter_->FollowView();
}

void TUSynMemo::Clear() {
  lines_->Reset();
}

void TUSynMemo::NoteModification(int type, int token) {
  if ((type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER)) == 0) {
    return;
  }
  if ((type & SC_MOD_CONTAINER) != 0) {
    if ((type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) == 0) {
      return;  // the program adding its step, which changes nothing yet
    }
    lines_->HistoryStepOfHeldLine(token, (type & SC_PERFORMED_UNDO) != 0);
  }
  ++modifications_;
  if (!programChange_) {
    userEditPending_ = true;
  }
}

// The notifications come before the change; the window hears of it once the step is done.
void TUSynMemo::ReportUserEdits() {
  if (userEditPending_ && !programChange_) {
    userEditPending_ = false;
    emit Changed();
  }
}

bool TUSynMemo::event(QEvent* event) {
  const bool handled = QsciScintilla::event(event);
  AfterEvent();
  return handled;
}

bool TUSynMemo::viewportEvent(QEvent* event) {
  const bool handled = QsciScintilla::viewportEvent(event);
  AfterEvent();
  return handled;
}

bool TUSynMemo::focusNextPrevChild(bool next) {
  // The editor would keep Tab for itself; in this window Tab moves between the controls.
  return QWidget::focusNextPrevChild(next);
}

void TUSynMemo::KeepFromTyping(bool kept) {
  keptFromTyping_ = kept;
  if (!programChange_) {
    AllowChanges(false);
  }
}

void TUSynMemo::AllowChanges(bool allowed) {
  Calls().SetReadOnly(!allowed && keptFromTyping_);
}

namespace {

enum class HistoryKey { kNone, kUndo, kRedo };

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, on every platform, as well as the platform's own
// keys for both. The component's key map knows Ctrl+Y alone for redo, and does nothing at all
// while it is read-only, as it is while the pane is kept from typing.
HistoryKey HistoryKeyOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() &
      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool control = modifiers == Qt::ControlModifier;
  const bool controlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
  if ((event.key() == Qt::Key_Y && control) || (event.key() == Qt::Key_Z && controlShift) ||
      event.matches(QKeySequence::Redo)) {
    return HistoryKey::kRedo;
  }
  if ((event.key() == Qt::Key_Z && control) || event.matches(QKeySequence::Undo)) {
    return HistoryKey::kUndo;
  }
  return HistoryKey::kNone;
}

}  // namespace

void TUSynMemo::keyPressEvent(QKeyEvent* event) {
  switch (HistoryKeyOf(*event)) {
    case HistoryKey::kUndo:
      undo();
      break;
    case HistoryKey::kRedo:
      redo();
      break;
    case HistoryKey::kNone:
      QsciScintilla::keyPressEvent(event);
      break;
  }
}

void TUSynMemo::undo() {
  AsUserStep([this] {
    AllowChanges(true);
    QsciScintilla::undo();
    AllowChanges(false);
  });
}
void TUSynMemo::redo() {
  AsUserStep([this] {
    AllowChanges(true);
    QsciScintilla::redo();
    AllowChanges(false);
  });
}
void TUSynMemo::cut() {
  AsUserStep([this] { QsciScintilla::cut(); });
}
void TUSynMemo::paste() {
  AsUserStep([this] { QsciScintilla::paste(); });
}
void TUSynMemo::clear() {
  AsUserStep([this] { QsciScintilla::clear(); });
}
void TUSynMemo::removeSelectedText() {
  AsUserStep([this] { QsciScintilla::removeSelectedText(); });
}
void TUSynMemo::replaceSelectedText(const QString& text) {
  AsUserStep([this, &text] { QsciScintilla::replaceSelectedText(text); });
}

long TUSynMemo::CaretPosition() const {
  return Calls().Caret();
}

void TUSynMemo::SetEmptySelection(long position) {
  Calls().SetEmptySelection(position);
}

void TUSynMemo::GoToLine(int lineIndex) {
  const int count = lines_->Count();
  const long line = count == 0 ? 0 : std::clamp(lineIndex, 0, count - 1);
  const EditorCalls editor = Calls();
  const long start = editor.LineStart(line);
  const long end = editor.LineEnd(line);
  // Column 1 first, so that a view scrolled sideways comes back to the left edge.
  editor.GoToPosition(start);

  // The end of the text without its trailing blanks and tabs; a line of blanks and tabs only
  // is selected whole. Both are ASCII, so walking the UTF-8 bytes backwards is safe.
  std::string scratch;
  const std::string_view text = lines_->ReadUtf8(static_cast<int>(line), scratch);
  std::size_t textEnd = text.size();
  while (textEnd > 0 && (text[textEnd - 1] == ' ' || text[textEnd - 1] == '\t')) {
    --textEnd;
  }
  // A line held outside the buffer shows only its start there.
  const long target = textEnd == 0 ? end : std::min(end, start + static_cast<long>(textEnd));
  editor.Select(start, target);
  gutter_->FollowView();
  setFocus(Qt::OtherFocusReason);
}

}  // namespace vyx
