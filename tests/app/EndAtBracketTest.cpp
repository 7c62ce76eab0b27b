// The window's choice that blocks end at their closing bracket, and the result list's naming of
// each entry's block.
#include <QAccessible>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QToolTip>

#include "IniFile.h"
#include "SettingsFile.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

// Objects as the data files write them: a nested bracket closes before the object does, and
// only the first and the last hold the text the block must have.
constexpr const char* kFile =
    "export Ammo_A is TAmmunitionDescriptor\n"  // 1
    "(\n"
    "    Arme = TDamageTypeRTTI(Family = 'x')\n"
    "    Range = 500\n"  // 4
    "    Token = 'MinMax_inf_MMG'\n"
    ")\n"
    "export Ammo_B is TAmmunitionDescriptor\n"  // 7
    "(\n"
    "    Range = 40\n"
    ")\n"
    "export Ammo_C is TAmmunitionDescriptor\n"  // 11
    "(\n"
    "    Token = 'MinMax_inf_MMG'\n"
    "    Range = 7\n"  // 14
    "    Sub = [ 1, 2 ]\n"
    ")";

class EndAtBracket : public WindowFixture {
 protected:
  QCheckBox* CheckBox() { return Window().findChild<QCheckBox*>("CheckBox1"); }
  void LoadFile(const char* bytes = kFile) {
    WriteBytes(folder / "ammo.vyx", bytes);
    SetPath(folder / "ammo.vyx");
    SetBlockTexts("is TAmmunitionDescriptor", "MinMax_inf_MMG", "", "Range = ");
    QTest::mouseClick(Button("Load"), Qt::LeftButton);
    ASSERT_EQ(Window().StatusText(), "Loaded.");
  }
  QListView* List() { return Window().findChild<QListView*>("ListBox1"); }
  // The tool tip the list shows over an entry, as the mouse rests on it.
  QString ToolTipOf(int row) {
    const QRect place = List()->visualRect(List()->model()->index(row, 0));
    QHelpEvent help(QEvent::ToolTip, place.center(),
                    List()->viewport()->mapToGlobal(place.center()));
    QApplication::sendEvent(List()->viewport(), &help);
    return QToolTip::text();
  }
  QStringList Entries() {
    QStringList entries;
    for (int row = 0; row < List()->model()->rowCount(); ++row) {
      entries << List()->model()->index(row, 0).data().toString();
    }
    return entries;
  }
};

TEST_F(EndAtBracket, TheCheckBoxStandsUnderTheEndTextWhichItSwitchesOff) {
  QCheckBox* box = CheckBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Block ends at its closing bracket");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
            "Block ends at its closing bracket");
  EXPECT_FALSE(box->isChecked());
  const QRect end = Edit(3)->geometry();
  const QRect search = Window().findChild<QLabel*>("LabeledEdit5Label")->geometry();
  EXPECT_EQ(box->parentWidget(), Edit(3)->parentWidget());
  EXPECT_EQ(box->x(), end.x());
  EXPECT_GT(box->y(), end.bottom());
  EXPECT_LT(box->geometry().bottom(), search.top());

  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(Edit(3)->isEnabled());
  EXPECT_FALSE(Window().findChild<QLabel*>("LabeledEdit3Label")->isEnabled());
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(Edit(3)->isEnabled());
}

TEST_F(EndAtBracket, LocateEndsEachBlockAtItsClosingBracketWithoutAnEndText) {
  LoadFile();
  // Without the choice, an empty end text locates nothing at all.
  QTest::mouseClick(Button("Locate"), Qt::LeftButton);
  EXPECT_EQ(Window().StatusText(), "Loaded.");
  EXPECT_EQ(List()->model()->rowCount(), 0);

  CheckBox()->setChecked(true);
  QTest::mouseClick(Button("Locate"), Qt::LeftButton);
  EXPECT_EQ(Window().StatusText(), "Done (2 of 2).");
  EXPECT_EQ(Entries(), (QStringList{"4:     Range = 500", "14:     Range = 7"}));
  EXPECT_EQ(ButtonStates(), "110");

  // A block whose bracket never closes ends the walk: the status names it.
  LoadFile(
      "export A is TAmmunitionDescriptor\n(\n    Token = 'MinMax_inf_MMG'\n"
      "    Range = 1\n)\nexport B is TAmmunitionDescriptor\n(\n    Range = 2\n");
  QTest::mouseClick(Button("Locate"), Qt::LeftButton);
  EXPECT_EQ(Window().StatusText(), "Done (1 of 1). The block that starts at line 6 is not closed.");
  EXPECT_EQ(Entries(), QStringList{"4:     Range = 1"});
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(EndAtBracket, EachEntryNamesTheLineItsBlockStartsAt) {
  LoadFile();
  CheckBox()->setChecked(true);
  QTest::mouseClick(Button("Locate"), Qt::LeftButton);
  ASSERT_EQ(List()->model()->rowCount(), 2);
  EXPECT_EQ(ToolTipOf(0), "in block from line 1: export Ammo_A is TAmmunitionDescriptor");
  EXPECT_EQ(ToolTipOf(1), "in block from line 11: export Ammo_C is TAmmunitionDescriptor");
  EXPECT_EQ(List()->model()->index(1, 0).data().toString(), "14:     Range = 7");

  // By the end text as well: Ammo_B's object lacks the text the block must have, so its block
  // runs on to Ammo_C's end, and both of the later entries lie in it.
  CheckBox()->setChecked(false);
  Edit(3)->setText(")");
  QTest::mouseClick(Button("Locate"), Qt::LeftButton);
  EXPECT_EQ(Window().StatusText(), "Done (3 of 2).");
  ASSERT_EQ(List()->model()->rowCount(), 3);
  EXPECT_EQ(ToolTipOf(0), "in block from line 1: export Ammo_A is TAmmunitionDescriptor");
  EXPECT_EQ(ToolTipOf(1), "in block from line 7: export Ammo_B is TAmmunitionDescriptor");
  EXPECT_EQ(ToolTipOf(2), "in block from line 7: export Ammo_B is TAmmunitionDescriptor");
  EXPECT_EQ(Entries(),
            (QStringList{"4:     Range = 500", "9:     Range = 40", "14:     Range = 7"}));
}

TEST_F(EndAtBracket, TheChoiceIsKeptInTheSettingsFile) {
  {
    TIniFile file(SettingsFile());
    file.WriteString(u"Options", u"EndAtBracket", u"1");
  }
  EXPECT_TRUE(CheckBox()->isChecked());
  EXPECT_FALSE(Edit(3)->isEnabled());
  CheckBox()->setChecked(false);
  EXPECT_TRUE(Window().close());
  EXPECT_NE(ReadBytes(SettingsFile()).find("EndAtBracket=0"), std::string::npos);

  auto next = NewWindow();
  auto* box = next->findChild<QCheckBox*>("CheckBox1");
  EXPECT_FALSE(box->isChecked());
  box->setChecked(true);
  EXPECT_TRUE(next->close());
  FieldTexts stored;
  ReadSettings(SettingsFile(), stored);
  EXPECT_TRUE(stored.EndAtBracket);
}

}  // namespace
}  // namespace vyx::testing
