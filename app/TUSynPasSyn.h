#pragma once

#include <Qsci/qscilexercustom.h>

#include <QFont>
#include <cstdint>
#include <string>
#include <vector>

#include "EditorCalls.h"
#include "PascalTokenizer.h"

namespace vyx {

// The editor pane's Pascal colouring (USynPasSyn1): the tokenizer's kinds as the editor's styles,
// each with its colour and font style on the pane's navy background.
//
// The editor asks for styles lazily, from the first line it has not styled to the end of what it
// is about to paint. Each line's start state (the state the line before it ended in) is kept as
// the editor's line state. After a change, the lines from the changed one are scanned again only
// until a line ends in the state that the next line was last scanned with: from there on, the
// styles the editor holds are still right, and the editor is told so.
class TUSynPasSyn : public QsciLexerCustom {
  Q_OBJECT

 public:
  // textFont: the pane's font; key words take its bold, comments its italic form.
  explicit TUSynPasSyn(const QFont& textFont, QObject* parent = nullptr);

  const char* language() const override;
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QColor defaultPaper(int style) const override;
  QFont defaultFont(int style) const override;
  bool defaultEolFill(int style) const override;

  void styleText(int start, int end) override;
  void setEditor(QsciScintilla* editor) override;

  // The pane's background behind every token.
  static QColor Navy() { return {0, 0, 128}; }

  // The editor lays out a whole line at each paint and key, at about a microsecond a character.
  // Of a line longer than this only the first so many bytes are shown, coloured; the rest is
  // styled hidden, which the layout passes over without measuring it. A loaded line longer than
  // this does not reach the buffer at all (EditorLineDocument): even hidden, each key on it would
  // cost a pass over all of its bytes.
  static constexpr long kLongLineBytes = 1L << 16;
  static constexpr int kHiddenStyle = static_cast<int>(PascalToken::Assembler) + 1;

 private:
  EditorCalls Editor() const;
  void NoteModification(int position, int type, const char* text, int length);
  void ForgetStyledText(long from);
  // Styles the whole lines from position start up to position stop (a line start or the end of
  // the text), unless a stretch that is still styled right is reached first.
  void StyleLines(long start, long stop);

  QFont textFont_;

  // Where the editor's own mark of styled text should stand: a change lowers it to the changed
  // position. A request from further back means that the styles were reset from outside.
  long expectedStyledEnd_ = 0;
  // Text before this position was styled and has not changed since, except inside the changed
  // stretch up to dirtyEnd_ (-1 when there is none).
  long styledEnd_ = 0;
  long dirtyEnd_ = -1;

  std::string text_;
  std::vector<std::uint8_t> styles_;
};

}  // namespace vyx
