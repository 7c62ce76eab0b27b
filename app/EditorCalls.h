#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QColor>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vyx {

// The editor component's messages that this program sends, with their types. Positions are
// byte offsets into the buffer, lines are 0-based. The component answers every message through
// one untyped call; here each has its name, its argument types and, where a pair of messages
// belongs together, one call for both.
class EditorCalls {
 public:
  explicit EditorCalls(const QsciScintillaBase& editor) : editor_(editor) {}

  // The text.
  long Length() const { return Send(Sci::SCI_GETLENGTH); }
  long LineCount() const { return Send(Sci::SCI_GETLINECOUNT); }
  // Where the line begins; one past the last line begins at the end of the text.
  long LineStart(long line) const { return Send(Sci::SCI_POSITIONFROMLINE, Unsigned(line)); }
  // Where the line's text ends, before its line break.
  long LineEnd(long line) const { return Send(Sci::SCI_GETLINEENDPOSITION, Unsigned(line)); }
  long LineOf(long position) const { return Send(Sci::SCI_LINEFROMPOSITION, Unsigned(position)); }
  // The bytes from start to end, in scratch; valid until scratch is used again.
  std::string_view TextRange(long start, long end, std::string& scratch) const {
    scratch.resize(static_cast<std::size_t>(end - start) + 1);  // the component adds a NUL
    editor_.SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, scratch.data());
    scratch.resize(static_cast<std::size_t>(end - start));
    return scratch;
  }

  // The whole text in one piece, valid until it changes. The component moves the gap in its
  // buffer to the end for this, which costs a move of all the text after it: fine once for a
  // walk over the whole text, ruinous once per line between changes.
  std::string_view WholeText() const {
    const auto* text =
        static_cast<const char*>(editor_.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return {text, static_cast<std::size_t>(Length())};
  }

  // Changes, taken exactly as given (NULs too).
  void Replace(long start, long end, std::string_view bytes) const {
    Send(Sci::SCI_SETTARGETRANGE, Unsigned(start), end);
    editor_.SendScintilla(Sci::SCI_REPLACETARGET, bytes.size(), bytes.data());
  }
  void Append(std::string_view bytes) const {
    editor_.SendScintilla(Sci::SCI_APPENDTEXT, bytes.size(), bytes.data());
  }
  void ClearAll() const { Send(Sci::SCI_CLEARALL); }

  // The undo history.
  void BeginUndoGroup() const { Send(Sci::SCI_BEGINUNDOACTION); }
  void EndUndoGroup() const { Send(Sci::SCI_ENDUNDOACTION); }
  void SetUndoCollection(bool collect) const { Send(Sci::SCI_SETUNDOCOLLECTION, collect ? 1 : 0); }
  void EmptyUndoHistory() const { Send(Sci::SCI_EMPTYUNDOBUFFER); }
  // A step of the program's own in the history, which the editor names by the token when it
  // takes the step back or brings it again (SC_MOD_CONTAINER); never merged with another.
  void AddUndoStep(long token) const { Send(Sci::SCI_ADDUNDOACTION, Unsigned(token), 0); }

  // Caret, selection and columns (tabs expanded).
  long Caret() const { return Send(Sci::SCI_GETCURRENTPOS); }
  void Select(long anchor, long caret) const { Send(Sci::SCI_SETSEL, Unsigned(anchor), caret); }
  void SetEmptySelection(long position) const {
    Send(Sci::SCI_SETEMPTYSELECTION, Unsigned(position));
  }
  void GoToPosition(long position) const { Send(Sci::SCI_GOTOPOS, Unsigned(position)); }
  long Column(long position) const { return Send(Sci::SCI_GETCOLUMN, Unsigned(position)); }
  long PositionAtColumn(long line, long column) const {
    return Send(Sci::SCI_FINDCOLUMN, Unsigned(line), column);
  }

  // The view: rows are all equally high, as wrapping is off.
  long FirstVisibleLine() const { return Send(Sci::SCI_GETFIRSTVISIBLELINE); }
  void ScrollToTopLeft() const {
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Send(Sci::SCI_SETXOFFSET, 0);
  }
  int RowHeight(long line = 0) const {
    return static_cast<int>(Send(Sci::SCI_TEXTHEIGHT, Unsigned(line)));
  }
  int PointX(long position) const {
    return static_cast<int>(Send(Sci::SCI_POINTXFROMPOSITION, 0, position));
  }
  int PointY(long position) const {
    return static_cast<int>(Send(Sci::SCI_POINTYFROMPOSITION, 0, position));
  }

  // Styling, for the highlighter.
  void StartStyling(long position) const { Send(Sci::SCI_STARTSTYLING, Unsigned(position)); }
  void SetStyles(std::size_t count, const std::uint8_t* styles) const {
    editor_.SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<uintptr_t>(count),
                          reinterpret_cast<const char*>(styles));
  }
  int LineState(long line) const {
    return static_cast<int>(Send(Sci::SCI_GETLINESTATE, Unsigned(line)));
  }
  void SetLineState(long line, int state) const {
    Send(Sci::SCI_SETLINESTATE, Unsigned(line), state);
  }

  // Characters (code points) for the accessibility interface, counted per line by the component
  // once AllocateCharacterIndex asked it to.
  void AllocateCharacterIndex() const {
    Send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF32);
  }
  long CharacterIndexOfLine(long line) const {
    return Send(Sci::SCI_INDEXPOSITIONFROMLINE, Unsigned(line), Sci::SC_LINECHARACTERINDEX_UTF32);
  }
  long LineOfCharacterIndex(long index) const {
    return Send(Sci::SCI_LINEFROMINDEXPOSITION, Unsigned(index), Sci::SC_LINECHARACTERINDEX_UTF32);
  }
  long CountCharacters(long start, long end) const {
    return Send(Sci::SCI_COUNTCHARACTERS, Unsigned(start), end);
  }
  // The position that many characters after (or, when negative, before) the given one.
  long PositionRelative(long position, long characters) const {
    return Send(Sci::SCI_POSITIONRELATIVE, Unsigned(position), characters);
  }
  long WordStart(long position) const {
    return Send(Sci::SCI_WORDSTARTPOSITION, Unsigned(position), 0);
  }
  long WordEnd(long position) const {
    return Send(Sci::SCI_WORDENDPOSITION, Unsigned(position), 0);
  }
  bool SelectionEmpty() const { return Send(Sci::SCI_GETSELECTIONEMPTY) != 0; }
  long SelectionStart() const { return Send(Sci::SCI_GETSELECTIONSTART); }
  long SelectionEnd() const { return Send(Sci::SCI_GETSELECTIONEND); }
  int BlankWidth() const {
    return static_cast<int>(
        editor_.SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_DEFAULT), " "));
  }
  // The position of the character at or next to a point in the text area, or -1 when none is.
  long PositionAtPoint(int x, int y) const {
    return Send(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, Unsigned(x), y);
  }
  void ScrollRange(long secondary, long primary) const {
    Send(Sci::SCI_SCROLLRANGE, Unsigned(secondary), primary);
  }

  // Set-up, once per editor or per document.
  void SetModificationEvents(int mask) const { Send(Sci::SCI_SETMODEVENTMASK, Unsigned(mask)); }
  // Scrolls by the least amount that brings the caret into view, sideways too.
  void ScrollJustEnoughForTheCaret() const {
    Send(Sci::SCI_SETXCARETPOLICY, Sci::CARET_EVEN);
    Send(Sci::SCI_SETYCARETPOLICY, Sci::CARET_EVEN);
  }
  void SetLineEndsLf() const { Send(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF); }
  void SetDefaultStyleColours(const QColor& back, const QColor& fore) const {
    editor_.SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, back);
    editor_.SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, fore);
  }
  void SetStyleVisible(int style, bool visible) const {
    Send(Sci::SCI_STYLESETVISIBLE, Unsigned(style), visible ? 1 : 0);
  }
  int MarginCount() const { return static_cast<int>(Send(Sci::SCI_GETMARGINS)); }
  // The colours of the selections other than the main one.
  void SetOtherSelectionColours(const QColor& back, const QColor& fore) const {
    editor_.SendScintilla(Sci::SCI_SETADDITIONALSELBACK, back);
    editor_.SendScintilla(Sci::SCI_SETADDITIONALSELFORE, fore);
  }
  // The sideways scroll range grows with the longest line shown so far.
  void ScrollWidthFollowsLinesShown() const {
    Send(Sci::SCI_SETSCROLLWIDTH, 1);
    Send(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
  }
  void StyleAllWhenIdle() const { Send(Sci::SCI_SETIDLESTYLING, Sci::SC_IDLESTYLING_ALL); }
  void SetReadOnly(bool readOnly) const { Send(Sci::SCI_SETREADONLY, readOnly ? 1 : 0); }

  // Documents. A new one comes from the component's loader, with room for the given bytes; it
  // is filled through the loader, on any one thread, and becomes the document shown, with its
  // reference, by Show.
  void* CreateLoader(std::size_t bytes) const {
    return reinterpret_cast<void*>(SendWide(Sci::SCI_CREATELOADER, bytes, 0));
  }
  // The component takes a reference of its own to the document and lets go of the one it showed.
  void Show(void* document) const {
    SendWide(Sci::SCI_SETDOCPOINTER, 0, reinterpret_cast<std::intptr_t>(document));
  }
  void Release(void* document) const {
    SendWide(Sci::SCI_RELEASEDOCUMENT, 0, reinterpret_cast<std::intptr_t>(document));
  }
  void* Shown() const { return editor_.SendScintillaPtrResult(Sci::SCI_GETDOCPOINTER); }

 private:
  using Sci = QsciScintillaBase;

  static unsigned long Unsigned(long value) { return static_cast<unsigned long>(value); }
  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const {
    return editor_.SendScintilla(message, wParam, lParam);
  }
  // Through the component's direct entry, whose arguments and result are as wide as a pointer:
  // a long is narrower on Windows.
  std::intptr_t SendWide(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) const {
    using Direct = std::intptr_t (*)(void*, unsigned int, std::uintptr_t, std::intptr_t);
    const auto direct =
        reinterpret_cast<Direct>(editor_.SendScintillaPtrResult(Sci::SCI_GETDIRECTFUNCTION));
    return direct(editor_.SendScintillaPtrResult(Sci::SCI_GETDIRECTPOINTER), message, wParam,
                  lParam);
  }

  const QsciScintillaBase& editor_;
};

}  // namespace vyx
