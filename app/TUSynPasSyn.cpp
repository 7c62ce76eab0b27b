#include "TUSynPasSyn.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <span>

#include "Utf8.h"

namespace vyx {
namespace {

using Sci = QsciScintillaBase;

constexpr int kStyleCount = static_cast<int>(PascalToken::Assembler) + 1;

// Text is fetched and styled in pieces of about this size, so that styling a whole large file
// needs no copy of it.
constexpr long kPieceBytes = 1L << 20;

// The most that one request styles of text that is not about to be painted: about 3 ms of work.
constexpr long kBackgroundSliceBytes = 1L << 19;

struct StyleLook {
  const char* description;
  QColor colour;
  bool bold = false;
  bool italic = false;
};

QColor SystemColour(QPalette::ColorRole role) {
  return QGuiApplication::palette().color(QPalette::Active, role);
}

StyleLook LookOf(int style) {
  const QColor lime(0, 255, 0);
  const QColor yellow(255, 255, 0);
  const QColor fuchsia(255, 0, 255);
  switch (static_cast<PascalToken>(style)) {
    case PascalToken::Space:
      return {"Space", lime};
    case PascalToken::Comment:
      // The button-shadow colour; QPalette::Dark is what Qt takes it for on Windows.
      return {"Comment", SystemColour(QPalette::Dark), false, true};
    case PascalToken::Directive:
      return {"Directive", yellow, false, true};
    case PascalToken::Key:
      return {"Reserved word", QColor(255, 255, 255), true};
    case PascalToken::Identifier:
      return {"Identifier", yellow};
    case PascalToken::Number:
      return {"Number", fuchsia};
    case PascalToken::Float:
      return {"Float", fuchsia};
    case PascalToken::Hex:
      return {"Hexadecimal", fuchsia};
    case PascalToken::String:
      return {"String", lime};
    case PascalToken::Char:
      return {"Character", lime};
    case PascalToken::Symbol:
      return {"Symbol", lime};
    case PascalToken::Assembler:
      return {"Assembler", QColor(255, 0, 0)};
  }
  return {"", SystemColour(QPalette::WindowText)};
}

bool IsStyle(int style) {
  return style >= 0 && style < kStyleCount;
}

// A line of up to kLongLineBytes is coloured whole. Of a longer one the first kLongLineBytes
// bytes, cut back to the start of a character, are coloured and the rest hidden; the state it
// passes on is the one at the end of the coloured part.
PascalState StyleShownPart(std::string_view line, PascalState state,
                           std::span<std::uint8_t> styles) {
  if (line.size() <= static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes)) {
    return StyleLine(line, state, styles);
  }
  const std::size_t shown =
      Utf8CutLength(line, static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes));
  std::fill(styles.begin() + static_cast<std::ptrdiff_t>(shown), styles.end(),
            static_cast<std::uint8_t>(TUSynPasSyn::kHiddenStyle));
  return StyleLine(line.substr(0, shown), state, styles.first(shown));
}

}  // namespace

TUSynPasSyn::TUSynPasSyn(const QFont& textFont, QObject* parent)
    : QsciLexerCustom(parent), textFont_(textFont) {
  setDefaultFont(textFont_);
  setDefaultPaper(Navy());
  setDefaultColor(SystemColour(QPalette::WindowText));
}

const char* TUSynPasSyn::language() const {
  return "Pascal";
}

QString TUSynPasSyn::description(int style) const {
  if (style == kHiddenStyle) {
    return QStringLiteral("Hidden part of a long line");
  }
  return IsStyle(style) ? QString::fromLatin1(LookOf(style).description) : QString();
}

QColor TUSynPasSyn::defaultColor(int style) const {
  return IsStyle(style) ? LookOf(style).colour : QsciLexerCustom::defaultColor(style);
}

QColor TUSynPasSyn::defaultPaper(int) const {
  return Navy();
}

QFont TUSynPasSyn::defaultFont(int style) const {
  QFont font = textFont_;
  if (IsStyle(style)) {
    const StyleLook look = LookOf(style);
    font.setBold(look.bold);
    font.setItalic(look.italic);
  }
  return font;
}

bool TUSynPasSyn::defaultEolFill(int) const {
  return true;
}

void TUSynPasSyn::setEditor(QsciScintilla* editor) {
  if (QsciScintilla* old = this->editor()) {
    disconnect(old, &QsciScintillaBase::SCN_MODIFIED, this, nullptr);
  }
  QsciLexerCustom::setEditor(editor);
  expectedStyledEnd_ = 0;
  styledEnd_ = 0;
  dirtyEnd_ = -1;
  if (editor) {
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, &TUSynPasSyn::NoteModification);
    EditorCalls(*editor).SetStyleVisible(kHiddenStyle, false);
  }
}

EditorCalls TUSynPasSyn::Editor() const {
  return EditorCalls(*editor());
}

// Keeps the marks in step with the text; the editor sends these before each change, also for
// undo and redo and for the program's own changes.
void TUSynPasSyn::NoteModification(int position, int type, const char*, int length) {
  const long at = position;
  const long count = length;
  if ((type & Sci::SC_MOD_BEFOREINSERT) != 0) {
    expectedStyledEnd_ = std::min(expectedStyledEnd_, at);
    if (at < styledEnd_) {
      styledEnd_ += count;
      if (dirtyEnd_ > at) {
        dirtyEnd_ += count;
      }
      dirtyEnd_ = std::max(dirtyEnd_, at + count);
    }
  } else if ((type & Sci::SC_MOD_BEFOREDELETE) != 0) {
    expectedStyledEnd_ = std::min(expectedStyledEnd_, at);
    if (at < styledEnd_) {
      styledEnd_ = std::max(at, styledEnd_ - count);
      if (dirtyEnd_ > at) {
        dirtyEnd_ = std::max(at, dirtyEnd_ - count);
      }
      dirtyEnd_ = std::max(dirtyEnd_, at);
    }
  }
}

void TUSynPasSyn::ForgetStyledText(long from) {
  styledEnd_ = std::min(styledEnd_, from);
  dirtyEnd_ = -1;
}

void TUSynPasSyn::styleText(int start, int end) {
  if (editor() == nullptr) {
    return;
  }
  const EditorCalls calls = Editor();
  const long length = calls.Length();
  long wanted = std::min<long>(end, length);
  if (start >= wanted) {
    return;
  }
  // Text that is not about to be painted is styled in the background: the editor asks for it in
  // slices it means to take some 20 ms each, from its idle handler and, when the view lies far
  // beyond the styled text, from each paint. Smaller slices keep each key's answer within a frame.
  const long viewStart = calls.LineStart(calls.FirstVisibleLine());
  if (!editor()->viewport()->paintingActive() || wanted <= viewStart) {
    wanted = std::min(wanted, start + kBackgroundSliceBytes);
  }
  const long expectedLine = calls.LineOf(std::min(expectedStyledEnd_, length));
  if (start < calls.LineStart(expectedLine)) {
    ForgetStyledText(start);
  }
  const long wantedLine = calls.LineOf(wanted);
  const long stop =
      calls.LineStart(wantedLine) == wanted ? wanted : calls.LineStart(wantedLine + 1);
  StyleLines(start, stop);
}

void TUSynPasSyn::StyleLines(long start, long stop) {
  const EditorCalls calls = Editor();
  calls.StartStyling(start);
  long line = calls.LineOf(start);
  PascalState state = line == 0 ? 0 : static_cast<PascalState>(calls.LineState(line));
  long pieceStart = start;
  while (pieceStart < stop) {
    // Pieces end at line starts, so that a CR LF pair is never cut in two.
    long pieceEnd = stop;
    if (stop - pieceStart > kPieceBytes) {
      pieceEnd = calls.LineStart(calls.LineOf(pieceStart + kPieceBytes) + 1);
    }
    const std::size_t size = calls.TextRange(pieceStart, pieceEnd, text_).size();
    styles_.resize(size);
    const char* const text = text_.data();
    // The editor ends a line at CR, LF or CR LF; files rarely hold a CR once loaded.
    const bool hasCr = std::memchr(text, '\r', size) != nullptr;

    std::size_t offset = 0;
    bool unchangedFromHere = false;
    while (offset < size) {
      const char* lineEnd = nullptr;
      if (hasCr) {
        lineEnd =
            std::find_if(text + offset, text + size, [](char c) { return c == '\n' || c == '\r'; });
      } else {
        lineEnd = static_cast<const char*>(std::memchr(text + offset, '\n', size - offset));
        if (lineEnd == nullptr) {
          lineEnd = text + size;
        }
      }
      const auto lineLength = static_cast<std::size_t>(lineEnd - (text + offset));
      state = StyleShownPart({text + offset, lineLength}, state,
                             std::span(styles_.data() + offset, lineLength));
      std::size_t next = offset + lineLength;
      if (next == size) {
        offset = next;  // the last line of the text, without a line break
        break;
      }
      next += (text[next] == '\r' && next + 1 < size && text[next + 1] == '\n') ? 2 : 1;
      std::fill(styles_.begin() + static_cast<std::ptrdiff_t>(offset + lineLength),
                styles_.begin() + static_cast<std::ptrdiff_t>(next),
                static_cast<std::uint8_t>(PascalToken::Space));
      offset = next;
      ++line;

      const auto stored = static_cast<PascalState>(calls.LineState(line));
      const long position = pieceStart + static_cast<long>(offset);
      if (stored != state) {
        calls.SetLineState(line, static_cast<int>(state));
      } else if (position > dirtyEnd_ && position < styledEnd_) {
        // The next line starts as it did when it was styled, and nothing after it has
        // changed: its styles and those of all styled lines after it still hold.
        unchangedFromHere = true;
        break;
      }
    }
    if (offset > 0) {
      calls.SetStyles(offset, styles_.data());
    }
    pieceStart += static_cast<long>(offset);
    if (unchangedFromHere) {
      calls.StartStyling(styledEnd_);
      dirtyEnd_ = -1;
      expectedStyledEnd_ = styledEnd_;
      return;
    }
  }
  styledEnd_ = std::max(styledEnd_, pieceStart);
  if (pieceStart > dirtyEnd_) {
    dirtyEnd_ = -1;
  }
  expectedStyledEnd_ = pieceStart;
}

}  // namespace vyx
