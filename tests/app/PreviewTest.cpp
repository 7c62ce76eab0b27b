/*
 * Works the main window as a user would and checks that the preview of an Apply tells what Apply
 * then does. The tests fill in the edits, click Load and then Locate, choose an action by radio
 * button, open the preview and apply from it; the document is then compared with what the preview
 * had listed. Expected lines must be taken from the preview before the click, since Apply changes
 * the document they are built from. The preview is not modal, so some tests change the document or
 * the texts while it is open. Messages to the user are collected in dialogs instead of being
 * waited for.
 */
#include <QAccessible>
#include <QFontInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ApplyPreviewModel.h"
#include "TApplyPreview.h"
#include "TextExcerpt.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

// The name is 14 characters and the blanks 20, matching the aligned assignments in the example
// file; the number to change follows directly after the brackets.
const QString kSearch = "PorteeMaximale" + QString(20, ' ') + "= ((";

// The edits are addressed by number: 1 holds the file path, 5 the text searched for, 6 the
// replacement and 7 the factor. Radio 1 chooses replacing and radio 2 multiplying.
class PreviewTest : public WindowFixture {
 protected:
  // The search texts must be in their edits before this call, because Locate runs here. A failed
  // assertion leaves only this helper, not the calling test.
  void LoadAndLocate(const std::filesystem::path& file) {
    Edit(1)->setText(QString::fromStdString(file.string()));
    Click("Load");
    Click("Locate");
    ASSERT_GT(Window().Results().rowCount(), 0);
  }
  // Sets only the search text; the other edits keep the values the window starts with, among them
  // a factor that halves.
  void LoadExampleFile() {
    Edit(5)->setText(kSearch);
    LoadAndLocate(std::filesystem::path(VYX_EXAMPLES_DIR) / "weapons.vyx");
  }
  void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

  TApplyPreview& OpenPreview() {
    Click("Preview");
    TApplyPreview* preview = Window().ApplyPreview();
    EXPECT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // The tests go on clicking in the main window while the preview is open, which a modal one
    // would block.
    EXPECT_FALSE(preview->isModal());
    return *preview;
  }
  void ClickApplyIn(TApplyPreview& preview) {
    QTest::mouseClick(&preview.ApplyButton(), Qt::LeftButton);
  }
  static QString Cell(const TApplyPreview& preview, int row, int column) {
    return preview.Model().index(row, column).data().toString();
  }
  // The document as the preview says Apply leaves it: the listed lines from its "After Apply"
  // column, every other line as it is now.
  std::vector<std::u16string> LinesAfterPreview(const TApplyPreview& preview) {
    // Starts from the document as it is now, so call it before Apply. It suits only lines short
    // enough to be shown whole, as very long ones appear in the preview as an excerpt.
    std::vector<std::u16string> lines = DocumentLines();
    for (int row = 0; row < preview.Model().rowCount(); ++row) {
      // The preview counts lines from 1 and the vector from 0. A cell that is no number reads as
      // 0, and at() then throws for the wrapped index.
      const int lineNumber = Cell(preview, row, ApplyPreviewModel::LineColumn).toInt();
      lines.at(static_cast<std::size_t>(lineNumber - 1)) =
          Cell(preview, row, ApplyPreviewModel::AfterColumn).toStdU16String();
    }
    return lines;
  }
};

TEST_F(PreviewTest, PreviewOfMultiplyAndReplaceMatchesWhatApplyThenDoes) {
  LoadExampleFile();
  const int listed = Window().Results().rowCount();
  Radio(2)->setChecked(true);
  // The second pass works on the document the first one left, without a new Locate: 500 becomes
  // 250, then the name before it is replaced, which gives the line checked at the end.
  for (const bool multiply : {true, false}) {
    SCOPED_TRACE(multiply ? "multiply" : "replace");
    if (!multiply) {
      Radio(1)->setChecked(true);
      Edit(6)->setText("Reach = ((");
    }
    const auto before = DocumentLines();
    const bool undoBefore = Memo().isUndoAvailable();
    const std::string buttonsBefore = ButtonStates();

    TApplyPreview& preview = OpenPreview();
    // The preview computes on copies: the document, its history and the buttons stay.
    EXPECT_EQ(DocumentLines(), before);
    EXPECT_EQ(Memo().isUndoAvailable(), undoBefore);
    EXPECT_EQ(ButtonStates(), buttonsBefore);
    ASSERT_EQ(preview.Model().rowCount(), listed);
    EXPECT_EQ(preview.SummaryText(),
              QString::number(listed) + " lines change, 0 unchanged, no failure");
    EXPECT_EQ(Cell(preview, 0, ApplyPreviewModel::NowColumn),
              QString::fromStdU16String(before[18]));
    EXPECT_EQ(Cell(preview, 0, ApplyPreviewModel::ChangeColumn),
              multiply ? QString::fromUtf8("500 \u2192 250")
                       : kSearch + QString::fromUtf8(" \u2192 Reach = (("));

    const auto expected = LinesAfterPreview(preview);
    ClickApplyIn(preview);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(DocumentLines(), expected);
    EXPECT_EQ(ButtonStates(), "111");
  }
  EXPECT_EQ(DocumentLines()[18], u"    Reach = ((250) * Metre)");
  EXPECT_TRUE(dialogs.failures.isEmpty());
  EXPECT_TRUE(dialogs.notices.isEmpty());
}

// Lists lay out the whole text of each row they show: of a very long line they get a stretch.
TEST_F(PreviewTest, OfAVeryLongLineTheListAndThePreviewShowTheStretchAroundTheChange) {
  // The filler on each side is three times what a list shows, so an excerpt around the number has
  // to be cut at both ends.
  const std::string longLine =
      std::string(3 * kShownUnits, 'x') + " A = 5 " + std::string(3 * kShownUnits, 'y');
  WriteBytes(folder / "long.vyx", "start\n" + longLine + "\nend");
  Edit(2)->setText("start");
  Edit(4)->setText("");
  Edit(3)->setText("end");
  Edit(5)->setText("A = ");
  Radio(2)->setChecked(true);
  Edit(7)->setText("2");
  LoadAndLocate(folder / "long.vyx");
  const QString entry = Window().Results().index(0).data().toString();
  // The result list shows the start of the line, which is all filler; only the preview moves its
  // stretch to the change.
  EXPECT_EQ(entry, "2: " + QString(static_cast<qsizetype>(kShownUnits), 'x') + u'\u2026');

  const TApplyPreview& preview = OpenPreview();
  struct Expected {
    int column;
    QString marked;
  };
  for (const Expected& expected : {Expected{ApplyPreviewModel::NowColumn, "5"},
                                   Expected{ApplyPreviewModel::AfterColumn, "10"}}) {
    const QModelIndex cell = preview.Model().index(0, expected.column);
    const QString text = cell.data().toString();
    // The point is used as a range: x is where the marked text starts within the excerpt, y its
    // length.
    const QPoint mark = cell.data(ApplyPreviewModel::MarkRole).toPoint();
    // The two extra characters are the ellipses at the ends.
    EXPECT_LE(text.size(), static_cast<qsizetype>(kShownUnits) + 2);
    EXPECT_TRUE(text.startsWith(u'\u2026'));
    EXPECT_TRUE(text.endsWith(QString(u'y') + u'\u2026'));
    EXPECT_EQ(text.mid(mark.x(), mark.y()), expected.marked);
    // The six characters before the mark are the last x of the filler and " A = ", so the mark
    // sits on the number itself.
    EXPECT_EQ(text.mid(mark.x() - 6, 6), "x A = ");
  }
}

TEST_F(PreviewTest, AFailingMultiplyIsMarkedAndApplyFromThePreviewStopsThere) {
  const std::filesystem::path file = folder / "failing.vyx";
  WriteBytes(file,
             "export A is TAmmunitionDescriptor\n(\n  Token = 'WTYP_SMG'\n  Range = 500\n"
             "  Range = 1e4000\n  Range = 0\n  Range = 40\n]\n");
  Edit(2)->setText("TAmmunitionDescriptor");
  Edit(4)->setText("'WTYP_SMG'");
  Edit(3)->setText("]");
  Edit(5)->setText("Range = ");
  LoadAndLocate(file);
  Radio(2)->setChecked(true);
  Edit(7)->setText("1e1000");
  const auto before = DocumentLines();

  TApplyPreview& preview = OpenPreview();
  // Lines after the failure are neither changed nor unchanged: they are missing from both counts
  // and appear as "not reached".
  EXPECT_EQ(preview.SummaryText(), "1 lines change, 0 unchanged, failure at line 5");
  EXPECT_EQ(preview.accessibleDescription(), preview.SummaryText());
  const QString changes[] = {"500 \u2192 5E1002", "Floating point overflow.", "not reached",
                             "not reached"};
  ASSERT_EQ(preview.Model().rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Cell(preview, row, ApplyPreviewModel::ChangeColumn), changes[row]) << row;
  }
  // For the failing row and those after it, the "After Apply" column has to hold the line as it
  // is, or the comparison after the click would fail.
  const auto expected = LinesAfterPreview(preview);
  EXPECT_EQ(expected[3], u"  Range = 5E1002");

  ClickApplyIn(preview);
  EXPECT_EQ(dialogs.failures, QStringList{"Floating point overflow."});
  EXPECT_EQ(DocumentLines(), expected);  // the line before the failure rewritten, none after
  EXPECT_EQ(ButtonStates(), "110");      // a failed Apply does not turn Save on
}

// A preview that no longer fits the document or the texts must not be applied. Its Apply then
// gives a notice, refreshes the rows and stays open, so that a second click applies what the user
// has now seen.
TEST_F(PreviewTest, ThePreviewRefusesToApplyOnceTheDocumentOrTheTextsChanged) {
  LoadExampleFile();
  Radio(2)->setChecked(true);
  TApplyPreview& preview = OpenPreview();

  // The document changes under the open preview: Apply from the main window stays available.
  Click("Apply");
  const auto appliedOnce = DocumentLines();
  // The starting factor is a half: 500 becomes 250 here, and the refreshed preview below offers
  // 125.
  EXPECT_EQ(appliedOnce[18], u"    PorteeMaximale                    = ((250) * Metre)");
  ClickApplyIn(preview);
  EXPECT_EQ(dialogs.notices.size(), 1);
  EXPECT_EQ(DocumentLines(), appliedOnce);
  EXPECT_TRUE(preview.isVisible());
  EXPECT_EQ(Cell(preview, 0, ApplyPreviewModel::ChangeColumn), "250 \u2192 125");  // refreshed

  // A text changes.
  Edit(7)->setText("2");
  ClickApplyIn(preview);
  EXPECT_EQ(dialogs.notices.size(), 2);
  EXPECT_EQ(DocumentLines(), appliedOnce);
  // The document still holds 250, now to be multiplied by 2.
  EXPECT_EQ(Cell(preview, 0, ApplyPreviewModel::ChangeColumn), "250 \u2192 500");

  // A hand edit switches Apply off, in the preview too.
  Memo().setFocus();
  QTest::keyClicks(&Memo(), "x");
  EXPECT_FALSE(Button("Preview")->isEnabled());
  EXPECT_FALSE(preview.ApplyButton().isEnabled());

  // Undoing it switches nothing on, but a Locate does; the undo alone changed the document.
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  Click("Locate");
  EXPECT_TRUE(preview.ApplyButton().isEnabled());
  // Typing and undoing left the same text, yet the preview counts as outdated: this click only
  // refreshes it, and the next one turns 250 into 500.
  ClickApplyIn(preview);
  EXPECT_EQ(dialogs.notices.size(), 3);
  EXPECT_EQ(DocumentLines(), appliedOnce);
  ClickApplyIn(preview);
  EXPECT_EQ(DocumentLines()[18], u"    PorteeMaximale                    = ((500) * Metre)");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(PreviewTest, KeyboardNamesAndDoubleClickReachTheLines) {
  EXPECT_FALSE(Button("Preview")->isEnabled());  // as Apply, at start
  LoadExampleFile();
  EXPECT_TRUE(Button("Preview")->isEnabled());

  // Tab goes from Apply to Preview.
  Button("Apply")->setFocus();
  // The key goes to whichever widget has the focus, so the step follows the real tab order.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Button("Preview"));

  // Without an action chosen the preview says what Apply says, and opens nothing.
  // The caption's shortcut clicks the button the way a mouse would, a moment later.
  QTest::keyClick(Window().windowHandle(), Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.notices.isEmpty(); }));
  EXPECT_EQ(dialogs.notices, QStringList{"Select what to do!"});
  // The notice came instead of the preview, which has not even been created.
  EXPECT_EQ(Window().ApplyPreview(), nullptr);

  Radio(1)->setChecked(true);
  QTest::keyClick(Window().windowHandle(), Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Window().ApplyPreview() != nullptr; }));
  TApplyPreview* preview = Window().ApplyPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(preview));

  auto* table = preview->findChild<QTableView*>("Table");
  const std::pair<QWidget*, QString> names[] = {
      {table, "Planned changes"},
      {&preview->ApplyButton(), "Apply"},
      {preview->findChild<QPushButton*>("CloseButton"), "Close"},
      {Button("Preview"), "Preview"},
  };
  for (const auto& [widget, name] : names) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
  }
  // LineOf counts from 0, while the text for screen readers counts from 1.
  const int secondLine = Window().Results().LineOf(1);
  EXPECT_EQ(preview->Model().index(1, ApplyPreviewModel::LineColumn).data(Qt::AccessibleTextRole),
            "Line " + QString::number(secondLine + 1));

  // A double-click on the second row goes to its line.
  const QRect cell = table->visualRect(table->model()->index(1, ApplyPreviewModel::NowColumn));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  int line = -1;
  int column = -1;
  Memo().getCursorPosition(&line, &column);
  EXPECT_EQ(line, secondLine);

  // The lines in the editor's monospace face, at the size the result list had in the window's font.
  for (QWidget* lines : {static_cast<QWidget*>(table), Window().findChild<QWidget*>("ListBox1")}) {
    // QFontInfo tells about the font actually found on the system, not just the one asked for.
    EXPECT_TRUE(QFontInfo(lines->font()).fixedPitch());
    EXPECT_EQ(lines->font().family(), Memo().TextFont().family());
    // Only the face comes from the editor; the size stays that of the window's font.
    EXPECT_EQ(lines->font().pointSizeF(), Window().font().pointSizeF());
  }

  QTest::keyClick(table, Qt::Key_Escape);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(PreviewTest, ApplyFromThePreviewAsksAboutAFactorThatIsNoNumberAsApplyDoes) {
  LoadExampleFile();
  Radio(2)->setChecked(true);
  // With a comma this is not a number, so applying asks first.
  Edit(7)->setText("0,5");
  TApplyPreview& preview = OpenPreview();
  const auto before = DocumentLines();
  // The answer must be set before the click, since the question comes up during it. Declining
  // leaves the document alone.
  dialogs.answerOk = false;
  ClickApplyIn(preview);
  // One question in all: opening the preview asked none.
  EXPECT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(DocumentLines(), before);
}

}  // namespace
}  // namespace vyx::testing
