// What screen readers see of the pane: requests with offsets outside the text are answered from
// the nearest place inside it, never by a crash.
#include <QAccessible>
#include <QAccessibleTextInterface>

#include "PaneFixture.h"

namespace vyx::testing {
namespace {

// Far outside the 11 characters in both directions, yet small enough that kFar + 5 still fits an
// int.
constexpr int kFar = 1'000'000;

// Asks Qt for the pane's accessible object, as a screen reader's bridge does, and keeps its text
// interface for the tests. The é makes character offsets and byte positions differ from the second
// character on: "second" starts at character 5 but at byte 6, so mixing the two up shows.
class MemoAccessible : public PaneFixture {
 protected:
  MemoAccessible() {
    // "aé b", "second": 4 + 1 + 6 characters, é taking two bytes.
    SetLines({u"a\u00E9 b", u"second"});
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo);
    EXPECT_NE(accessible, nullptr);
    if (accessible != nullptr) {
      EXPECT_EQ(accessible->role(), QAccessible::EditableText);
      text = accessible->textInterface();
    }
    EXPECT_NE(text, nullptr);
  }
  // Stays null if the pane offers no text interface. The constructor cannot use ASSERT macros, so
  // each test checks this pointer first.
  QAccessibleTextInterface* text = nullptr;
};

TEST_F(MemoAccessible, CountsCharactersAndHandsOutTextBetweenClampedOffsets) {
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 11);
  EXPECT_EQ(text->text(0, kFar), QString::fromUtf16(u"a\u00E9 b\nsecond"));
  // A negative start counts as 0, giving characters 0 to 3.
  EXPECT_EQ(text->text(-5, 3), QString::fromUtf16(u"a\u00E9 "));
  EXPECT_EQ(text->text(1, 2), QString::fromUtf16(u"\u00E9"));
  EXPECT_EQ(text->text(kFar, kFar + 5), QString());
  EXPECT_EQ(text->text(11, 12), QString());
  // A start behind the end gives empty text; the two are not swapped.
  EXPECT_EQ(text->text(5, 2), QString());
  // The interface was fetched before this change and must follow it: 1 + 1 + 6 = 8 characters,
  // though the text has 10 bytes.
  memo->Lines().Put(0, u"\u20AC");  // €, three bytes
  EXPECT_EQ(text->characterCount(), 8);
  EXPECT_EQ(text->text(0, kFar), QString::fromUtf16(u"\u20AC\nsecond"));
}

TEST_F(MemoAccessible, AnswersUnitsAtBeforeAndAfterAnyOffset) {
  ASSERT_NE(text, nullptr);
  int start = -1;
  int end = -1;
  EXPECT_EQ(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end),
            QString::fromUtf16(u"\u00E9"));
  EXPECT_EQ(std::pair(start, end), std::pair(1, 2));
  EXPECT_EQ(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end),
            QString::fromUtf16(u"a\u00E9"));
  EXPECT_EQ(std::pair(start, end), std::pair(0, 2));
  EXPECT_EQ(text->textAtOffset(7, QAccessible::LineBoundary, &start, &end), "second");
  EXPECT_EQ(std::pair(start, end), std::pair(5, 11));
  // Offset 7 lies in the second line. The unit before it is the first line with its line break;
  // the last line has none to include.
  EXPECT_EQ(text->textBeforeOffset(7, QAccessible::LineBoundary, &start, &end),
            QString::fromUtf16(u"a\u00E9 b\n"));
  EXPECT_EQ(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end), "second");

  const QAccessible::TextBoundaryType boundaries[] = {
      QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
      QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
  for (const QAccessible::TextBoundaryType boundary : boundaries) {
    SCOPED_TRACE(boundary);
    // 10 is the last character, 11 the end of the text and 12 the first offset past it.
    for (const int offset : {-kFar, -1, 0, 10, 11, 12, kFar}) {
      SCOPED_TRACE(offset);
      for (const auto& ask :
           {&QAccessibleTextInterface::textAtOffset, &QAccessibleTextInterface::textBeforeOffset,
            &QAccessibleTextInterface::textAfterOffset}) {
        // Reset for each call, so an answer that leaves the bounds unset fails the check against
        // 0.
        start = -1;
        end = -1;
        const QString unit = (text->*ask)(offset, boundary, &start, &end);
        EXPECT_LE(0, start);
        EXPECT_LE(start, end);
        EXPECT_LE(end, 11);
        // Whatever unit is chosen, its text and its reported bounds have to agree.
        EXPECT_EQ(unit, text->text(start, end));
      }
    }
  }
}

TEST_F(MemoAccessible, GeometrySelectionAndCaretRequestsStayInsideTheText) {
  ASSERT_NE(text, nullptr);
  for (const int offset : {-kFar, -1, 0, 10, 11, 12, kFar}) {
    SCOPED_TRACE(offset);
    const QRect rect = text->characterRect(offset);
    // Holds at offset 11 too, where no character stands.
    EXPECT_GT(rect.width(), 0);
    EXPECT_GT(rect.height(), 0);
    int start = -1;
    int end = -1;
    // No attributes are reported, and the whole text counts as one run.
    EXPECT_TRUE(text->attributes(offset, &start, &end).isEmpty());
    EXPECT_EQ(std::pair(start, end), std::pair(0, 11));
  }
  EXPECT_EQ(text->characterRect(kFar), text->characterRect(11));
  // There and back through the screen position: character 6 is the first "e" of "second", whose
  // byte position is 7.
  EXPECT_EQ(text->offsetAtPoint(text->characterRect(6).center()), 6);
  EXPECT_EQ(text->offsetAtPoint(QPoint(-kFar, kFar)), -1);

  text->setSelection(0, -kFar, kFar);
  int start = -1;
  int end = -1;
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 11));
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
  text->setCursorPosition(kFar);
  EXPECT_EQ(text->cursorPosition(), 11);
  text->setCursorPosition(-kFar);
  EXPECT_EQ(text->cursorPosition(), 0);
  // Nothing is returned to check, so the text is read back to show that the call came through and
  // changed nothing.
  text->scrollToSubstring(-kFar, kFar);
  EXPECT_EQ(memo->Lines().Get(1), u"second");
}

}  // namespace
}  // namespace vyx::testing
