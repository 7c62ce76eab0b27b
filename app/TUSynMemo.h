#pragma once

#include <Qsci/qsciscintilla.h>

#include <QFont>
#include <cstdint>
#include <memory>

#include "EditorCalls.h"

namespace vyx {

class EditorLineDocument;
class LineNumberGutter;
class TUSynPasSyn;

// The editor pane. Its buffer is the line document the window works on (Lines()), and it tells
// the window about the user's own edits only (Changed), never about the program's. It shows the
// document in Pascal colours on navy (TUSynPasSyn), with zero-padded line numbers in the gutter
// beside the text.
class TUSynMemo : public QsciScintilla {
  Q_OBJECT

 public:
  explicit TUSynMemo(QWidget* parent = nullptr);
  ~TUSynMemo() override;

  EditorLineDocument& Lines() { return *lines_; }
  LineNumberGutter& Gutter() { return *gutter_; }
  // "Courier New" at a character height of 13 pixels.
  const QFont& TextFont() const { return textFont_; }

  // Counts every change of the buffer, the program's, the user's, undo and redo alike.
  std::uint64_t Modifications() const { return modifications_; }

  // Empties the document and both histories; caret and view to the top-left corner.
  void Clear();

  // Puts the caret on the line (the last line when past the end), selects the line's text
  // without its trailing blanks and tabs, scrolls as little as shows the caret, and takes the
  // keyboard focus.
  void GoToLine(int lineIndex);

  // Whether the user may type in the pane; undo and redo and the program's changes work either
  // way. The pane is kept from typing while the document holds a line outside the buffer.
  void KeepFromTyping(bool kept);
  bool KeptFromTyping() const { return keptFromTyping_; }

  // A document filled elsewhere (EditorDocumentFill) becomes the one shown, taking over the
  // caller's reference, or with null a new empty one; the old one is let go.
  void ShowDocument(void* document);

  // Marks the scope's changes as the program's: they raise no Changed.
  class ProgramChange {
   public:
    explicit ProgramChange(TUSynMemo& memo) : memo_(memo), outer_(memo.programChange_) {
      memo_.programChange_ = true;
      if (!outer_) {
        memo_.AllowChanges(true);
      }
    }
    ~ProgramChange() {
      if (!outer_) {
        memo_.AllowChanges(false);
      }
      memo_.programChange_ = outer_;
    }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

   private:
    TUSynMemo& memo_;
    bool outer_;
  };

  // Caret and selection in buffer positions, for the document's batch brackets.
  long CaretPosition() const;
  void SetEmptySelection(long position);

  // The component's messages, typed.
  EditorCalls Calls() const { return EditorCalls(*this); }
  // Calls that make new documents (EditorDocumentFill), on an editor of their own that is never
  // shown: the component's loader resets the view of the editor that makes it, which here would
  // leave the pane showing one line of its text until the new one came, or for good when the
  // load fails.
  EditorCalls DocumentMaker();
  // Any message, for what the calls above do not cover.
  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const {
    return SendScintilla(message, wParam, lParam);
  }

 public slots:
  void undo() override;
  void redo() override;
  void cut() override;
  void paste() override;
  void clear() override;
  void removeSelectedText() override;
  void replaceSelectedText(const QString& text) override;

 signals:
  // After each step of the user's own editing: typing, deleting, paste, cut, drop, undo, redo.
  void Changed();

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetUpDocument();
  void SetUpLook();
  // Makes room for the line numbers of all lines, and puts the gutter beside the text.
  void PlaceGutter();
  void AfterEvent();
  void NoteModification(int type, int token);
  // The component refuses every change, also undo and redo, while it is read-only: the program's
  // own changes lift that for their time (allowed), and then restore what the user may do.
  void AllowChanges(bool allowed);
  void ReportUserEdits();
  template <typename Step>
  void AsUserStep(Step&& step) {
    std::forward<Step>(step)();
    ReportUserEdits();
  }

  std::unique_ptr<EditorLineDocument> lines_;
  std::unique_ptr<QsciScintillaBase> documentMaker_;
  QFont textFont_;
  // Children, made in the constructor's body: events reach the overrides already while the
  // members are being initialised.
  TUSynPasSyn* highlighter_ = nullptr;
  LineNumberGutter* gutter_ = nullptr;
  int gutterWidth_ = 0;
  bool programChange_ = false;
  bool keptFromTyping_ = false;
  bool userEditPending_ = false;
  std::uint64_t modifications_ = 0;
};

}  // namespace vyx
