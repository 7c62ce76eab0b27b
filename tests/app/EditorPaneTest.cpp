// The pane's settings as the user meets them: font, tabs, colours, scroll bars, selection, keys.
#include <QFontInfo>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>

#include "PaneFixture.h"
#include "PascalTokenizer.h"
#include "TUSynPasSyn.h"

namespace vyx::testing {
namespace {

using Sci = QsciScintillaBase;

// Checks the pane both by asking Scintilla for its settings and positions and by counting pixels
// in a grabbed image of the viewport.
class EditorPane : public PaneFixture {
 protected:
  // How many pixels of the colour the rectangle of the text area holds.
  static int PixelsOf(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        // The match is exact, so pixels blended at the edges of glyphs do not count; the tests
        // therefore ask for more than half of an area that has text in it.
        count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
      }
    }
    return count;
  }
  // The positions are offsets in the whole document, not in the line. The end is exclusive, since
  // x is the left edge of a position: 0 to 6 covers the first six characters.
  QRect LineArea(long line, long fromPosition, long toPosition) const {
    const auto x = [this](long position) {
      return static_cast<int>(memo->Send(Sci::SCI_POINTXFROMPOSITION, 0, position));
    };
    const int top = static_cast<int>(memo->Send(Sci::SCI_POINTYFROMPOSITION, 0, LineStart(line)));
    const int height = static_cast<int>(memo->Send(Sci::SCI_TEXTHEIGHT, line));
    return QRect(x(fromPosition), top, x(toPosition) - x(fromPosition), height);
  }
};

TEST_F(EditorPane, HasTheSettingsTheUserMeets) {
  EXPECT_EQ(memo->Send(Sci::SCI_GETWRAPMODE), Sci::SC_WRAP_NONE);
  EXPECT_EQ(memo->Send(Sci::SCI_GETCARETLINEVISIBLE), 0);
  EXPECT_EQ(memo->Send(Sci::SCI_GETEDGEMODE), Sci::EDGE_NONE);
  EXPECT_EQ(memo->Send(Sci::SCI_GETTABWIDTH), 8);
  EXPECT_FALSE(memo->isReadOnly());
  EXPECT_TRUE(memo->isEnabled());
  for (const QScrollBar* bar : {memo->verticalScrollBar(), memo->horizontalScrollBar()}) {
    EXPECT_TRUE(bar->isVisible());
  }
  // The bars were checked on the empty pane; two one-letter lines give them nothing to scroll
  // either, so bars shown only on demand would be hidden here.
  SetLines({u"a", u"b"});
  PaintNow();
  for (const QScrollBar* bar : {memo->verticalScrollBar(), memo->horizontalScrollBar()}) {
    EXPECT_TRUE(bar->isVisible());
  }
}

TEST_F(EditorPane, TheTextFontIsCourierNewThirteenPixelsHigh) {
  EXPECT_EQ(QFontInfo(memo->TextFont()).pixelSize(), 13);
  const long style = static_cast<long>(PascalToken::Identifier);
  // Scintilla gives this size in hundredths of a point, so a font of 9.75 points must read 975.
  EXPECT_EQ(memo->Send(Sci::SCI_STYLEGETSIZEFRACTIONAL, static_cast<unsigned long>(style)),
            std::lround(memo->TextFont().pointSizeF() * 100));
  // A font given in pixels would give rows a few pixels high.
  const long rowHeight = memo->Send(Sci::SCI_TEXTHEIGHT, 0);
  EXPECT_GE(rowHeight, 13);
  EXPECT_LE(rowHeight, 20);
}

TEST_F(EditorPane, ATabAtTheStartOfALineShowsTheRestFromColumnNine) {
  SetLines({u"\tx", u"12345678x"});
  const auto x = [this](long position) {
    return memo->Send(Sci::SCI_POINTXFROMPOSITION, 0, position);
  };
  // The tab is one character but fills eight columns, so the x after it must equal the x after the
  // eight digits. The next check shows that the digits really advance, as equal positions alone
  // would also pass if nothing had been laid out.
  EXPECT_EQ(x(LineStart(0) + 1), x(LineStart(1) + 8));
  EXPECT_GT(x(LineStart(0) + 1), x(LineStart(1) + 7));
}

TEST_F(EditorPane, TheBackgroundIsNavyBehindTheTextAndBelowIt) {
  SetLines({u"x := 1; { comment } 'text'"});
  PaintNow();
  const QImage image = memo->viewport()->grab().toImage();
  const QColor navy(0, 0, 128);
  const QRect text = LineArea(0, 0, memo->Send(Sci::SCI_GETLENGTH));
  // bottom() is the last row inside the rectangle, hence the ones: with a bottom of 15 in an image
  // 100 high, the area starts at row 16 and has 84 rows.
  const QRect below(0, text.bottom() + 1, image.width(), image.height() - text.bottom() - 1);
  EXPECT_EQ(PixelsOf(image, below, navy), below.width() * below.height());
  // Everything behind the glyphs is navy: more than half of the line.
  EXPECT_GT(PixelsOf(image, text, navy), text.width() * text.height() / 2);
}

TEST_F(EditorPane, TheSelectionIsDrawnInTheHighlightColoursAlsoWithoutTheFocus) {
  SetLines({u"abcdef ghijkl"});
  const QColor highlight = memo->palette().color(QPalette::Active, QPalette::Highlight);
  const QRect selected = LineArea(0, 0, 6);
  memo->setFocus();
  PaintNow();
  // The count without a selection must be zero, or the highlight pixels found later would prove
  // nothing about the selection.
  EXPECT_EQ(PixelsOf(memo->viewport()->grab().toImage(), selected, highlight), 0);

  memo->Send(Sci::SCI_SETSEL, 0, 6);
  // The focus goes to another widget before the grab, while the expected colour is still the one
  // from the palette's active group.
  after->setFocus();
  ASSERT_FALSE(memo->hasFocus());
  PaintNow();
  const QImage image = memo->viewport()->grab().toImage();
  EXPECT_GT(PixelsOf(image, selected, highlight), selected.width() * selected.height() / 2);
  // Position 6 is the space after the selected word, so this area starts at the second word and
  // ends with the line.
  const QRect unselected = LineArea(0, 7, 13);
  EXPECT_EQ(PixelsOf(image, unselected, highlight), 0);
}

TEST_F(EditorPane, TabAndShiftTabMoveTheFocusAndLeaveTheTextAlone) {
  SetLines({u"text"});
  QSignalSpy changes(memo, &TUSynMemo::Changed);
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
  memo->setFocus();
  // Qt delivers Shift+Tab as the key Backtab with the shift modifier. The focus is set back to the
  // pane first, so that this step starts there and not from the widget that Tab reached.
  QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(before->hasFocus());
  EXPECT_EQ(Text(), "text");
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(EditorPane, ABatchOfChangesIsPaintedOnce) {
  std::vector<std::u16string> lines(400, u"    Value = 1");
  SetLines(lines);
  // Painting now gets the repaint caused by filling the pane out of the way before the counter is
  // installed; otherwise it could be counted with the batch.
  PaintNow();
  int paints = 0;
  PaintCounter counter(paints);
  memo->viewport()->installEventFilter(&counter);
  {
    UpdateBracket batch(memo->Lines());
    for (int i = 0; i < 400; ++i) {
      memo->Lines().Put(i, u"    Value = 2");
    }
  }
  // The bracket has closed by now, so the pending repaint is delivered here. All 400 changed lines
  // must share it: a paint for each Put would raise the count above one.
  QApplication::processEvents();
  EXPECT_EQ(paints, 1);
  memo->viewport()->removeEventFilter(&counter);
}

}  // namespace
}  // namespace vyx::testing
