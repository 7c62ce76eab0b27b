// Going to a result line: caret, selection, scrolling and focus.
#include <QSignalSpy>

#include "PaneFixture.h"

namespace vyx::testing {
namespace {

using Sci = QsciScintillaBase;

class GoToLine : public PaneFixture {
 protected:
  long Caret() const { return memo->CaretPosition(); }
  long Anchor() const { return memo->Send(Sci::SCI_GETANCHOR); }
  long LineOf(long position) const {
    return memo->Send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  }
  // 1-based column of a position in its line (the lines here are ASCII).
  long Column(long position) const { return position - LineStart(LineOf(position)) + 1; }
  long XOffset() const { return memo->Send(Sci::SCI_GETXOFFSET); }
};

TEST_F(GoToLine, SelectsTheLineWithoutTrailingBlanksAndPutsTheCaretAtTheEnd) {
  SetLines({u"first", u"    abc  ", u"   ", u"", u"\tx \t", u"end"});
  struct Case {
    int index;
    long line;          // 0-based, where the caret ends up
    long anchorColumn;  // 1-based
    long caretColumn;
  };
  const Case cases[] = {
      {1, 1, 1, 8},  // four blanks and abc selected; the two trailing blanks are not
      {2, 2, 1, 4},  // blanks only: the whole line
      {3, 3, 1, 1},  // empty: nothing selected
      {4, 4, 1, 3},  // a trailing blank and tab left out
      {0, 0, 1, 6},  // no trailing blanks: the whole line
      {5, 5, 1, 4},  // the last line
      {6, 5, 1, 4},  // past the end: the last line
      {1000, 5, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    memo->GoToLine(c.index);
    EXPECT_EQ(LineOf(Caret()), c.line);
    EXPECT_EQ(LineOf(Anchor()), c.line);
    EXPECT_EQ(Column(Anchor()), c.anchorColumn);
    EXPECT_EQ(Column(Caret()), c.caretColumn);
  }
}

TEST_F(GoToLine, InAnEmptyDocumentTheCaretStaysAtTheStartWithNothingSelected) {
  memo->Clear();
  memo->GoToLine(3);
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(Anchor(), 0);
}

TEST_F(GoToLine, ScrollsByTheLeastAmountThatShowsTheLine) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < 200; ++i) {
    lines.push_back(u"line " + QString::number(i).toStdU16String());
  }
  SetLines(lines);
  const long shown = LinesOnScreen();
  ASSERT_GT(shown, 5);

  memo->GoToLine(150);  // below the view: becomes its bottom line
  EXPECT_EQ(FirstVisibleLine(), 150 - shown + 1);
  memo->GoToLine(150 - shown + 3);  // inside the view: no scrolling
  EXPECT_EQ(FirstVisibleLine(), 150 - shown + 1);
  memo->GoToLine(20);  // above the view: becomes its top line
  EXPECT_EQ(FirstVisibleLine(), 20);
  memo->GoToLine(199);  // the top line goes no further than shows the last line at the bottom
  EXPECT_EQ(FirstVisibleLine(), 200 - shown);
}

TEST_F(GoToLine, ALineWiderThanThePaneIsShownWithTheEndOfItsTextAndAShortOneFromColumnOne) {
  SetLines({u"short", std::u16string(300, u'w') + u"  ", u"also short"});
  memo->GoToLine(1);
  PaintNow();
  const long caretX = memo->Send(Sci::SCI_POINTXFROMPOSITION, 0, Caret());
  const long charWidth = memo->SendScintilla(Sci::SCI_TEXTWIDTH, uintptr_t{4}, "w");
  const int width = memo->viewport()->width();
  EXPECT_GT(XOffset(), 0);
  // The caret stands in the last visible column or the one before it: no more than that scrolled.
  EXPECT_LT(caretX, width);
  EXPECT_GE(caretX, width - 2 * charWidth);
  memo->GoToLine(2);
  EXPECT_EQ(XOffset(), 0);
}

TEST_F(GoToLine, GivesThePaneTheFocusSoThatTypingReplacesTheSelection) {
  SetLines({u"one", u"    abc  ", u"three"});
  QSignalSpy changes(memo, &TUSynMemo::Changed);
  after->setFocus();
  memo->GoToLine(1);
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(changes.count(), 0);
  QTest::keyClicks(memo, "x");
  EXPECT_EQ(memo->Lines().Get(1), u"x  ");
  EXPECT_EQ(changes.count(), 1);
}

}  // namespace
}  // namespace vyx::testing
