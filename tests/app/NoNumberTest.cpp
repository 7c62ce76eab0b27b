// A multiply on lines where no number follows the search text writes 0 there, as it always has;
// the preview marks and counts such lines, and Apply asks first.
#include <QColor>
#include <QTest>

#include "ApplyPreviewModel.h"
#include "TApplyPreview.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

const QString kQuestion =
    "2 of the lines found have no number after the search text; Apply writes 0 there. Apply "
    "anyway?";

class NoNumber : public WindowFixture {
 protected:
  void LoadAndLocate() {
    WriteBytes(folder / "data.vyx",
               "export A is TAmmunitionDescriptor\n(\n    Range = 500\n    Range = Far\n)\n"
               "export B is TAmmunitionDescriptor\n(\n    Range = 40\n    Range = Near\n)");
    SetPath(folder / "data.vyx");
    SetBlockTexts("TAmmunitionDescriptor", "", ")", "Range = ");
    Edit(7)->setText("2");
    Radio(2)->setChecked(true);
    Click("Load");
    Click("Locate");
    ASSERT_EQ(Window().StatusText(), "Done (4 of 2).");
    loaded_ = DocumentLines();
  }
  void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
  std::vector<std::u16string> Applied() {
    std::vector<std::u16string> lines = loaded_;
    lines[2] = u"    Range = 1000";
    lines[3] = u"    Range = 0Far";
    lines[7] = u"    Range = 80";
    lines[8] = u"    Range = 0Near";
    return lines;
  }

  std::vector<std::u16string> loaded_;
};

TEST_F(NoNumber, ThePreviewMarksAndCountsTheLinesWithoutANumber) {
  LoadAndLocate();
  Click("Preview");
  const TApplyPreview& preview = *Window().ApplyPreview();
  EXPECT_EQ(preview.SummaryText(),
            "4 lines change, 0 unchanged, no failure, 2 with no number after the search text");
  const QString changes[] = {"500 \u2192 1000", "no number after the search text", "40 \u2192 80",
                             "no number after the search text"};
  for (int row = 0; row < 4; ++row) {
    const QModelIndex change = preview.Model().index(row, ApplyPreviewModel::ChangeColumn);
    EXPECT_EQ(change.data().toString(), changes[row]) << row;
    // The marked rows stand out from the others.
    EXPECT_EQ(change.data(Qt::BackgroundRole).isValid(), row % 2 == 1) << row;
  }
  EXPECT_EQ(preview.Model().index(1, ApplyPreviewModel::AfterColumn).data().toString(),
            "    Range = 0Far");
  EXPECT_EQ(preview.Model().index(1, ApplyPreviewModel::ChangeColumn).data(Qt::AccessibleTextRole),
            "No number after the search text: Apply writes 0 there");
}

TEST_F(NoNumber, ApplyAsksFirstAndCancelChangesNothing) {
  LoadAndLocate();
  for (const bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "from the preview" : "from the window");
    dialogs.questions.clear();
    Click("Locate");  // the undo below turned Apply off
    const auto apply = [&] {
      if (fromPreview) {
        Click("Preview");
        QTest::mouseClick(&Window().ApplyPreview()->ApplyButton(), Qt::LeftButton);
      } else {
        Click("Apply");
      }
    };
    dialogs.answerOk = false;
    const std::string buttons = ButtonStates();
    apply();
    EXPECT_EQ(dialogs.questions, QStringList{kQuestion});
    EXPECT_EQ(DocumentLines(), loaded_);
    EXPECT_EQ(ButtonStates(), buttons);

    dialogs.answerOk = true;
    apply();
    EXPECT_EQ(dialogs.questions, (QStringList{kQuestion, kQuestion}));
    EXPECT_EQ(DocumentLines(), Applied());
    QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(DocumentLines(), loaded_);
  }
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(NoNumber, OnlyAMultiplyThatWritesZeroAsks) {
  LoadAndLocate();
  // A replace reads no number.
  Radio(1)->setChecked(true);
  Edit(6)->setText("Reach = ");
  Click("Apply");
  EXPECT_TRUE(dialogs.questions.isEmpty());
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);

  // With a number after the search text on every line found, a multiply asks nothing: here
  // the one block runs from A's first line to its line with 500.
  Radio(2)->setChecked(true);
  Edit(2)->setText("export A");
  Edit(3)->setText("500");
  Click("Locate");
  ASSERT_EQ(Window().StatusText(), "Done (1 of 1).");
  Click("Apply");
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_EQ(DocumentLines()[2], u"    Range = 1000");
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);

  // A factor that is no number is asked about first; both must be accepted.
  Edit(2)->setText("TAmmunitionDescriptor");
  Edit(3)->setText(")");
  Click("Locate");
  Edit(7)->setText("zwei");
  dialogs.answerOk = true;
  Click("Apply");
  EXPECT_EQ(dialogs.questions,
            (QStringList{"The factor \"zwei\" is not a number, so every value found becomes 0. "
                         "Apply anyway?",
                         kQuestion}));
  EXPECT_EQ(DocumentLines()[3], u"    Range = 0Far");
}

// Apply asks about the lines as they are when it runs: Locate's count serves only while the
// document and the search text are as Locate saw them.
TEST_F(NoNumber, TheQuestionCountsTheLinesAsTheyAreWhenApplyRuns) {
  LoadAndLocate();
  dialogs.answerOk = false;
  const auto asked = [&] {
    dialogs.questions.clear();
    Click("Apply");
    return dialogs.questions.isEmpty() ? QString() : dialogs.questions.first().section(' ', 0, 0);
  };
  EXPECT_EQ(asked(), "2");
  Lines().Put(3, u"    Range = 7");  // the document changed since Locate
  EXPECT_EQ(asked(), "1");
  Lines().Put(3, u"    Range = Far");
  Edit(5)->setText("Far");  // another search text than Locate's
  EXPECT_EQ(asked(), "1");
  Edit(5)->setText("Range = ");
  EXPECT_EQ(asked(), "2");
  EXPECT_EQ(DocumentLines(), loaded_);
}

}  // namespace
}  // namespace vyx::testing
