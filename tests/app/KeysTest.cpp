// The keys of the window: mnemonics, the standard Ctrl keys, the find bar, Enter in the fields and
// the Tab order. No key held with Ctrl or Alt ever types into the document or a field.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "TFindBar.h"
#include "TGoToLineDialog.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

constexpr const char* kFile =
    "export A is TAmmunitionDescriptor\n(\n    Range = 500\n)\n"
    "export B is TAmmunitionDescriptor\n(\n    range = 40\n    RANGE = 7\n)";

class Keys : public WindowFixture {
 protected:
  std::filesystem::path DataFile() const { return folder / "data.vyx"; }
  void LoadFile() {
    WriteBytes(DataFile(), kFile);
    SetPath(DataFile());
    SetBlockTexts("TAmmunitionDescriptor", "", ")", "Range = ");
    Edit(7)->setText("2");
    Radio(2)->setChecked(true);
    QTest::mouseClick(Button("Load"), Qt::LeftButton);
    ASSERT_EQ(Window().StatusText(), "Loaded.");
  }
  // A key as the window system delivers it: shortcuts first, then the focused widget.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window().windowHandle(), key, modifiers);
  }
  TFindBar& FindBar() { return *Window().findChild<TFindBar*>("FindBar1"); }
  std::string Text() {
    std::string text;
    std::string scratch;
    for (int line = 0; line < Lines().Count(); ++line) {
      text += std::string(Lines().ReadUtf8(line, scratch)) + "\n";
    }
    return text;
  }
  // The selected bytes and the line they are on (1-based).
  std::pair<int, std::string> Selection() {
    const EditorCalls editor = Memo().Calls();
    std::string scratch;
    return {static_cast<int>(editor.LineOf(editor.SelectionStart())) + 1,
            std::string(editor.TextRange(editor.SelectionStart(), editor.SelectionEnd(), scratch))};
  }
};

TEST_F(Keys, TheButtonsMnemonicsClickThemWhileTheirCaptionsStayAsTheyAre) {
  const std::pair<const char*, QString> captions[] = {
      {"Load", "Load File"},  {"Locate", "Locate"},    {"Apply", "Apply"},
      {"Preview", "Preview"}, {"Recipe", "Recipe..."}, {"Save", "Save File"},
  };
  for (const auto& [name, caption] : captions) {
    QPushButton* button = Button(name);
    EXPECT_EQ(QString(button->text()).remove(u'&'), caption);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), caption);
  }

  LoadFile();
  const std::string loaded = Text();
  Memo().setFocus();
  struct Step {
    Qt::Key key;
    const char* button;
  };
  for (const Step& step : {Step{Qt::Key_O, "Locate"}, Step{Qt::Key_A, "Apply"},
                           Step{Qt::Key_S, "Save"}, Step{Qt::Key_L, "Load"}}) {
    SCOPED_TRACE(step.button);
    QSignalSpy clicks(Button(step.button), &QPushButton::clicked);
    Press(step.key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }));
  }
  // Alt+F names no button; like the letters above it types nothing.
  Press(Qt::Key_F, Qt::AltModifier);
  const std::string applied =
      "export A is TAmmunitionDescriptor\n(\n    Range = 1000\n)\n"
      "export B is TAmmunitionDescriptor\n(\n    range = 40\n"
      "    RANGE = 7\n)\n";
  EXPECT_NE(applied, loaded);
  EXPECT_EQ(Text(), applied);
  EXPECT_EQ(Window().StatusText(), "Loaded.");  // the saved file, loaded again
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(Keys, KeysHeldWithCtrlOrAltTypeNothingButAltGrStillTypes) {
  LoadFile();
  Memo().setFocus();
  Memo().Calls().GoToPosition(0);
  struct Chord {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  };
  // Each as a keyboard sends it: the key, its modifiers and the character it would type.
  for (const Chord& chord :
       {Chord{Qt::Key_F, Qt::AltModifier, "f"}, Chord{Qt::Key_X, Qt::AltModifier, "x"},
        Chord{Qt::Key_E, Qt::ControlModifier, "e"},
        Chord{Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, "Q"}}) {
    for (QWidget* widget : {static_cast<QWidget*>(&Memo()), static_cast<QWidget*>(Edit(5))}) {
      QTest::sendKeyEvent(QTest::KeyAction::Click, widget, chord.key, QString(chord.text),
                          chord.modifiers);
    }
  }
  EXPECT_EQ(Text(), std::string(kFile) + "\n");
  EXPECT_EQ(Edit(5)->text(), "Range = ");
  // AltGr comes as Ctrl and Alt on Windows, and types the brackets of a German keyboard.
  QTest::sendKeyEvent(QTest::KeyAction::Click, &Memo(), Qt::Key_8, QString("["),
                      Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(DocumentLines()[0], u"[export A is TAmmunitionDescriptor");
  // The editor's own Ctrl keys still work.
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocumentLines()[0], u"export A is TAmmunitionDescriptor");
}

TEST_F(Keys, CtrlOOpensTheFileDialogCtrlSSavesCtrlGGoesToALine) {
  LoadFile();
  Memo().setFocus();
  Press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.fileDialogStarts, QStringList{Edit(1)->text()});

  // Save is off right after a load: so is its key.
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Window().StatusText(), "Loaded.");
  Memo().setFocus();
  QTest::keyClicks(&Memo(), "x");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Window().StatusText(), "Saved.");
  EXPECT_EQ(ReadBytes(DataFile()).substr(0, 5), "\xEF\xBB\xBFxe");

  dialogs.lineNumber = 7;
  Press(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(dialogs.lineQuestions, QStringList{"1 of 9"});
  EXPECT_EQ(Memo().Calls().LineOf(Memo().Calls().Caret()), 6);
  EXPECT_EQ(Memo().Calls().Caret(), Memo().Calls().LineStart(6));
  EXPECT_TRUE(Memo().hasFocus());
  dialogs.lineNumber.reset();  // cancelled: the caret stays
  Press(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(dialogs.lineQuestions.last(), "7 of 9");
  EXPECT_EQ(Memo().Calls().LineOf(Memo().Calls().Caret()), 6);
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(Keys, TheGoToLineDialogOffersTheDocumentsLinesOnly) {
  TGoToLineDialog dialog(3, 50, nullptr);
  EXPECT_EQ(dialog.LabelText(), "Line number (1 - 50):");
  EXPECT_EQ(dialog.LineNumber(), 3);
  for (const auto& [typed, kept] : {std::pair{999, 50}, std::pair{0, 1}, std::pair{12, 12}}) {
    dialog.SetLineNumber(typed);
    EXPECT_EQ(dialog.LineNumber(), kept) << typed;
  }
  TGoToLineDialog empty(1, 0, nullptr);  // an empty document still has its first line
  EXPECT_EQ(empty.LabelText(), "Line number (1 - 1):");
}

TEST_F(Keys, TheFindBarFindsOnwardBackAndRoundAndSaysWhenThereIsNothing) {
  LoadFile();
  Memo().setFocus();
  Memo().Calls().GoToPosition(0);
  EXPECT_FALSE(FindBar().isVisible());
  Press(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(FindBar().isVisible());
  QWidget* findText = QApplication::focusWidget();
  EXPECT_EQ(findText->parentWidget(), &FindBar());
  QTest::keyClicks(findText, "range");
  using Found = std::pair<int, std::string>;
  QTest::keyClick(findText, Qt::Key_Return);
  EXPECT_EQ(Selection(), (Found{3, "Range"}));
  QTest::keyClick(findText, Qt::Key_Return);
  EXPECT_EQ(Selection(), (Found{7, "range"}));
  Press(Qt::Key_F3);
  EXPECT_EQ(Selection(), (Found{8, "RANGE"}));
  Press(Qt::Key_F3);  // round the end
  EXPECT_EQ(Selection(), (Found{3, "Range"}));
  Press(Qt::Key_F3, Qt::ShiftModifier);  // and back round the start
  EXPECT_EQ(Selection(), (Found{8, "RANGE"}));
  QTest::keyClick(findText, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (Found{7, "range"}));
  EXPECT_EQ(FindBar().StatusText(), "");

  FindBar().findChild<QCheckBox*>("MatchCase")->setChecked(true);
  Press(Qt::Key_F3);
  EXPECT_EQ(Selection(), (Found{7, "range"}));  // the only one in this case
  QTest::keyClicks(findText, "x");
  Press(Qt::Key_F3);
  EXPECT_EQ(FindBar().StatusText(), "not found");
  EXPECT_EQ(Selection(), (Found{7, "range"}));
  QTest::keyClick(findText, Qt::Key_Backspace);
  EXPECT_EQ(FindBar().StatusText(), "");

  QTest::keyClick(findText, Qt::Key_Escape);
  EXPECT_FALSE(FindBar().isVisible());
  EXPECT_TRUE(Memo().hasFocus());
  // F3 goes on finding with the bar closed; the search never changed the document.
  Press(Qt::Key_F3);
  EXPECT_EQ(Selection(), (Found{7, "range"}));
  EXPECT_EQ(Text(), std::string(kFile) + "\n");

  // A word selected in the editor is the text the bar opens with.
  Memo().Calls().Select(Memo().Calls().LineStart(4), Memo().Calls().LineStart(4) + 6);
  Press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(static_cast<QLineEdit*>(findText)->text(), "export");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(Keys, EnterInThePathLoadsAndInTheBlockAndSearchFieldsLocates) {
  WriteBytes(DataFile(), kFile);
  SetPath(DataFile());
  SetBlockTexts("TAmmunitionDescriptor", "", ")", "Range = ");
  QTest::keyClick(Edit(2), Qt::Key_Return);  // Locate is off before a load
  EXPECT_EQ(Window().StatusText(), "");
  QTest::keyClick(Edit(1), Qt::Key_Return);
  EXPECT_EQ(Window().StatusText(), "Loaded.");
  for (const int field : {2, 4, 3, 5}) {
    Window().findChild<QLabel*>("StatusPanel1")->clear();
    QTest::keyClick(Edit(field), Qt::Key_Enter);
    EXPECT_EQ(Window().StatusText(), "Done (1 of 2).") << field;
  }
  // Enter in the option fields is no Apply.
  Radio(2)->setChecked(true);
  QTest::keyClick(Edit(7), Qt::Key_Return);
  EXPECT_EQ(ButtonStates(), "110");
}

// The two options are one stop, as a group of options is on every desktop: Tab reaches the one
// last chosen (the first while none was), the arrow keys move between them.
TEST_F(Keys, TabFollowsTheControlsAsTheyStandOnTheWindow) {
  LoadFile();
  for (const char* button : {"Apply", "Preview", "Save"}) {
    Button(button)->setEnabled(true);
  }
  const auto tabs = [](QWidget* from, int count, Qt::Key key = Qt::Key_Tab) {
    from->setFocus();
    QStringList order = {QApplication::focusWidget()->objectName()};
    for (int i = 0; i < count; ++i) {
      QTest::keyClick(QApplication::focusWidget(), key,
                      key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      order << QApplication::focusWidget()->objectName();
    }
    return order;
  };
  const QStringList forward = {"LabeledEdit1", "SpeedButton1", "Load",         "LabeledEdit2",
                               "LabeledEdit4", "LabeledEdit3", "CheckBox1",    "LabeledEdit5",
                               "RadioButton1", "LabeledEdit6", "LabeledEdit7", "Locate",
                               "Apply",        "Preview",      "Recipe",       "Save",
                               "ListBox1",     "Memo1",        "LabeledEdit1"};
  EXPECT_EQ(tabs(Edit(1), 18), forward);
  QStringList backward = forward;
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(tabs(Edit(1), 18, Qt::Key_Backtab), backward);

  Radio(1)->setFocus();
  QTest::keyClick(Radio(1), Qt::Key_Down);
  EXPECT_TRUE(Radio(2)->hasFocus());
  EXPECT_TRUE(Radio(2)->isChecked());
  EXPECT_EQ(tabs(Edit(5), 4), (QStringList{"LabeledEdit5", "LabeledEdit6", "RadioButton2",
                                           "LabeledEdit7", "Locate"}));

  // The open find bar stands between the list and the editor.
  Memo().setFocus();
  Press(Qt::Key_F, Qt::ControlModifier);
  QWidget* findText = QApplication::focusWidget();
  EXPECT_EQ(tabs(Window().findChild<QListView*>("ListBox1"), 1),
            (QStringList{"ListBox1", findText->objectName()}));
}

}  // namespace
}  // namespace vyx::testing
