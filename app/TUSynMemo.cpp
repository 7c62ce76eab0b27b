#include "TUSynMemo.h"

#include "EditorLineDocument.h"

namespace vyx {

TUSynMemo::TUSynMemo(QWidget* parent)
    : QsciScintilla(parent), lines_(std::make_unique<EditorLineDocument>(*this)) {
  setUtf8(true);
  // Lines end at LF in the buffer; files get CR LF when saved, whatever they held.
  SendScintilla(SCI_SETEOLMODE, SC_EOL_LF);
  // Only the notifications sent before a change: the ones after it make the editor count the
  // characters from the start of the buffer on every edit, which costs a large file dearly.
  SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
  // Scroll by the least amount that brings the caret into view, sideways too.
  SendScintilla(SCI_SETXCARETPOLICY, CARET_EVEN, 0L);
  SendScintilla(SCI_SETYCARETPOLICY, CARET_EVEN, 0L);
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int, int type, const char*, int, int, int, int, int, int, int) {
            NoteModification(type);
          });
}

TUSynMemo::~TUSynMemo() = default;

void TUSynMemo::Clear() {
  lines_->Reset();
}

void TUSynMemo::NoteModification(int type) {
  if (!programChange_ && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) != 0) {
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
  ReportUserEdits();
  return handled;
}

bool TUSynMemo::viewportEvent(QEvent* event) {
  const bool handled = QsciScintilla::viewportEvent(event);
  ReportUserEdits();
  return handled;
}

bool TUSynMemo::focusNextPrevChild(bool next) {
  // The editor would keep Tab for itself; in this window Tab moves between the controls.
  return QWidget::focusNextPrevChild(next);
}

void TUSynMemo::undo() {
  AsUserStep([this] { QsciScintilla::undo(); });
}
void TUSynMemo::redo() {
  AsUserStep([this] { QsciScintilla::redo(); });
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
  return Send(SCI_GETCURRENTPOS);
}

void TUSynMemo::SetEmptySelection(long position) {
  SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
}

void TUSynMemo::GoToLine(int lineIndex) {
  const int count = lines_->Count();
  const long line = count == 0 ? 0 : std::clamp(lineIndex, 0, count - 1);
  const long start = Send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long end = Send(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  // Column 1 first, so that a view scrolled sideways comes back to the left edge.
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(start));

  // The end of the text without its trailing blanks and tabs; a line of blanks and tabs only
  // is selected whole. Both are ASCII, so walking the UTF-8 bytes backwards is safe.
  std::string scratch;
  const std::string_view text = lines_->ReadUtf8(static_cast<int>(line), scratch);
  std::size_t textEnd = text.size();
  while (textEnd > 0 && (text[textEnd - 1] == ' ' || text[textEnd - 1] == '\t')) {
    --textEnd;
  }
  const long target = textEnd == 0 ? end : start + static_cast<long>(textEnd);
  SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), target);
  setFocus(Qt::OtherFocusReason);
}

}  // namespace vyx
