// The line numbers beside the text: their format, and rows that follow every kind of scrolling.
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "LineNumberGutter.h"
#include "PaneFixture.h"

namespace vyx::testing {
namespace {

using Sci = QsciScintillaBase;

// The cases stand on both sides of the padding limit: 9999 just fills the four places, while 10000
// needs a fifth and must not be cut.
TEST(LineNumberText, FillsFourPlacesWithLeadingZerosAndShowsAllDigitsBeyond) {
  const std::pair<long, const char*> cases[] = {
      {1, "0001"},      {7, "0007"},        {123, "0123"},        {9999, "9999"},
      {10000, "10000"}, {123456, "123456"}, {1250000, "1250000"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(LineNumberText(number), text) << number;
  }
}

class Gutter : public PaneFixture {
 protected:
  // Painting at the end brings the strip up to date with the new line count, so tests can read its
  // width and rows straight away.
  void SetLineCount(int count) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
      lines.push_back(u"line");
    }
    SetLines(lines);
    PaintNow();
  }
  LineNumberGutter& Strip() { return memo->Gutter(); }
};

TEST_F(Gutter, StandsLeftOfTheTextAsHighAsIt) {
  SetLineCount(3);
  const QRect text = memo->viewport()->geometry();
  const QRect gutter = Strip().geometry();
  // QRect::right() is the last column inside the rectangle, left + width - 1, so the next column
  // must be the first one of the text.
  EXPECT_EQ(gutter.right() + 1, text.left());
  EXPECT_EQ(gutter.top(), text.top());
  EXPECT_EQ(gutter.height(), text.height());
  EXPECT_EQ(gutter.width(), Strip().WidthFor(3));
}

TEST_F(Gutter, GrowsWhenTheNumbersNeedAFifthDigit) {
  SetLineCount(9999);
  const int fourDigits = Strip().width();
  SetLineCount(10000);
  EXPECT_GT(Strip().width(), fourDigits);
  EXPECT_EQ(Strip().geometry().right() + 1, memo->viewport()->geometry().left());
  // Two lines are padded to four places like 9999 lines, so the strip has to shrink back to
  // exactly the earlier width.
  SetLineCount(2);
  EXPECT_EQ(Strip().width(), fourDigits);
}

TEST_F(Gutter, RowsBelowTheLastLineStayEmpty) {
  SetLineCount(3);
  const std::vector<LineNumberGutter::Row> rows = Strip().VisibleRows();
  // An assertion that ends the test, because the loop below indexes three rows.
  ASSERT_EQ(rows.size(), 3u);
  const int rowHeight = static_cast<int>(memo->Send(Sci::SCI_TEXTHEIGHT, 0));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[static_cast<std::size_t>(i)], (LineNumberGutter::Row{i, i * rowHeight}));
  }
}

// Each way of scrolling must repaint the gutter, with the rows of the lines now in view. What the
// user does is followed in the same paint as the text; what the program does without an event
// (here a message to the editor) by the next paint.
TEST_F(Gutter, FollowsEveryKindOfScrolling) {
  SetLineCount(1000);
  int paints = 0;
  PaintCounter counter(paints);
  Strip().installEventFilter(&counter);

  struct Scroll {
    const char* name;
    std::function<void()> scroll;
    // True if the strip must be right after one round of event processing, false if it may take a
    // second one.
    bool byEvent;
  };
  // The order matters, as each entry starts from the view the one before it left.
  const Scroll scrolls[] = {
      {"scroll bar", [&] { memo->verticalScrollBar()->setValue(100); }, true},
      {"wheel",
       [&] {
         // An angle delta of -120 is one notch of the wheel towards the user, which scrolls down.
         const QPointF at(20, 20);
         QWheelEvent wheel(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(memo->viewport(), &wheel);
       },
       true},
      {"page down", [&] { QTest::keyClick(memo, Qt::Key_PageDown); }, true},
      {"ctrl+end", [&] { QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier); }, true},
      {"go to line", [&] { memo->GoToLine(3); }, true},
      {"typing lines",
       [&] {
         memo->GoToLine(3 + LinesOnScreen() - 1);
         QTest::keyClick(memo, Qt::Key_Return);
         QTest::keyClick(memo, Qt::Key_Return);
       },
       true},
      {"zoom", [&] { QTest::keyClick(memo, Qt::Key_Plus, Qt::ControlModifier); }, true},
      {"line scroll message", [&] { memo->Send(Sci::SCI_LINESCROLL, 0, -7); }, false},
  };
  memo->setFocus();
  for (const Scroll& s : scrolls) {
    SCOPED_TRACE(s.name);
    const std::vector<LineNumberGutter::Row> rowsBefore = Strip().VisibleRows();
    paints = 0;
    s.scroll();
    QApplication::processEvents();
    if (!s.byEvent) {
      QApplication::processEvents();
    }
    const std::vector<LineNumberGutter::Row> rows = Strip().VisibleRows();
    // Guards the checks below: if the step had not changed the rows, a paint would prove nothing
    // about following it.
    ASSERT_NE(rows, rowsBefore);
    EXPECT_GE(paints, 1);
    ASSERT_FALSE(rows.empty());
    // The top row carries the 0-based line the editor reports as first visible, at height 0.
    EXPECT_EQ(rows.front(), (LineNumberGutter::Row{FirstVisibleLine(), 0}));
  }
  Strip().removeEventFilter(&counter);
}

}  // namespace
}  // namespace vyx::testing
