#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <clocale>

#include "IniFile.h"
#include "SettingsFile.h"
#include "SystemReasons.h"
#include "TGauge.h"
#include "TUSynPasSyn.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

using TextLines16 = std::vector<std::u16string>;

const TextLines16 kFixture = {
    u"export A is TAmmunitionDescriptor",  // 1
    u"(",
    u"    Token = 'WTYP_SMG'",
    u"    Range = ((500) * Metre)",  // 4
    u"    Tags = [ 'a' ]",
    u")",
    u"export B is TAmmunitionDescriptor",  // 7
    u"(",
    u"    Token = 'WTYP_MG'",
    u"    Range = ((500) * Metre)",  // 10: in the block that runs on to C's token
    u"    Tags = [ 'b' ]",
    u")",
    u"export C is TAmmunitionDescriptor",
    u"(",
    u"    Token = 'WTYP_SMG'",
    u"    Range = ((1e3) * Metre)",  // 16
    u"    Tags = [ 'c' ]",
    u")",
};

// The defaults describe what Save is expected to write: a UTF-8 mark, CRLF between lines and no
// break after the last one. The lines "a" and "b" thus become the mark, then "a\r\nb".
std::string FileBytesOf(const TextLines16& lines, const char* breakText = "\r\n",
                        bool mark = true) {
  std::string bytes = mark ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      bytes += breakText;
    }
    bytes += QString::fromStdU16String(lines[i]).toStdString();
  }
  return bytes;
}

// Adds a data file in the scratch folder and the steps shared by the tests on it.
class WindowTest : public WindowFixture {
 protected:
  // Loads the fixture (written with LF breaks and no mark) and sets the block texts for it.
  void LoadFixture() {
    // The input differs from the saved form in both breaks and mark, so a test comparing saved
    // bytes also proves that Save writes CRLF and the mark itself.
    WriteBytes(DataFile(), FileBytesOf(kFixture, "\n", false));
    Edit(1)->setText(QString::fromStdString(DataFile().string()));
    Edit(2)->setText("TAmmunitionDescriptor");
    Edit(4)->setText("'WTYP_SMG'");
    Edit(3)->setText("]");
    // The search text ends right before the number, which is where Multiply looks for the value to
    // change.
    Edit(5)->setText("Range = ((");
    QTest::mouseClick(Button("Load"), Qt::LeftButton);
  }
  void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
  std::filesystem::path DataFile() { return folder / "data.vyx"; }
  // Returns a copy of the fixture with some lines replaced. Line numbers count from 1, so {4, ...}
  // replaces lines[3]; a number outside 1 to 18 would write outside the vector.
  TextLines16 With(std::initializer_list<std::pair<int, std::u16string>> changes) {
    TextLines16 lines = kFixture;
    for (const auto& [lineNumber, text] : changes) {
      lines[static_cast<std::size_t>(lineNumber - 1)] = text;
    }
    return lines;
  }
};

// No settings file exists in the new scratch folder, so the fields show the built-in texts.
TEST_F(WindowTest, StartsWithTheInitialTextsAnEmptyEditorAndOnlyLoadAvailable) {
  EXPECT_EQ(Window().windowTitle(), "Vyx file editor");
  EXPECT_EQ(Edit(1)->text(), "");
  EXPECT_EQ(Edit(2)->text(), "TAmmunitionDescriptor");
  EXPECT_EQ(Edit(3)->text(), "]");
  EXPECT_EQ(Edit(4)->text(), "WeaponDescriptionToken" + QString(12, ' ') + "= 'WTYP_SMG'");
  EXPECT_EQ(Edit(5)->text(), "PorteeMaximale" + QString(20, ' ') + "= ((500) * Metre)");
  EXPECT_EQ(Edit(6)->text(), "PorteeMaximale" + QString(20, ' ') + "= ((1000) * Metre)");
  EXPECT_EQ(Edit(7)->text(), "0.5");
  EXPECT_FALSE(Radio(1)->isChecked());
  EXPECT_FALSE(Radio(2)->isChecked());
  EXPECT_TRUE(Button("Load")->isEnabled());
  EXPECT_EQ(ButtonStates(), "000");
  EXPECT_EQ(Lines().Count(), 0);
  EXPECT_EQ(Window().findChild<TGauge*>("Gauge1")->PercentDone(), 0);
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(WindowTest, LoadLocateApplySaveRewritesTheFileExactly) {
  LoadFixture();
  EXPECT_EQ(Window().StatusText(), "Loaded.");
  EXPECT_EQ(ButtonStates(), "100");
  Click("Locate");
  EXPECT_EQ(Window().StatusText(), "Done (3 of 2).");
  EXPECT_EQ(ButtonStates(), "110");
  ASSERT_EQ(Window().Results().rowCount(), 3);
  EXPECT_EQ(Window().Results().data(Window().Results().index(1), Qt::DisplayRole).toString(),
            "10:     Range = ((500) * Metre)");

  Radio(2)->setChecked(true);
  Click("Apply");
  EXPECT_EQ(ButtonStates(), "111");
  Click("Save");
  EXPECT_EQ(Window().StatusText(), "Saved.");
  // The factor is still the initial 0.5: 500 becomes 250, and 1e3 becomes 500, written without an
  // exponent. Untouched lines must come back byte for byte.
  EXPECT_EQ(ReadBytes(DataFile()), FileBytesOf(With({{4, u"    Range = ((250) * Metre)"},
                                                     {10, u"    Range = ((250) * Metre)"},
                                                     {16, u"    Range = ((500) * Metre)"}})));

  // A second click applies the action again; then the other action.
  Click("Apply");
  Radio(1)->setChecked(true);
  // By now the second Apply has halved the values again, to 125, 125 and 250. Replace then swaps
  // just the found text "Range = ((" for this one and leaves the numbers alone.
  Edit(6)->setText("Reach = ((");
  Click("Apply");
  Click("Save");
  EXPECT_EQ(ReadBytes(DataFile()), FileBytesOf(With({{4, u"    Reach = ((125) * Metre)"},
                                                     {10, u"    Reach = ((125) * Metre)"},
                                                     {16, u"    Reach = ((250) * Metre)"}})));
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(WindowTest, SavingOverAFileChangedSinceTheLoadAsksFirst) {
  LoadFixture();
  Click("Locate");
  Radio(2)->setChecked(true);
  Click("Apply");
  const TextLines16 applied = With({{4, u"    Range = ((250) * Metre)"},
                                    {10, u"    Range = ((250) * Metre)"},
                                    {16, u"    Range = ((500) * Metre)"}});
  // The other program's version keeps the loaded text and adds a line, so a save that went ahead
  // unasked would show up as lost text.
  const std::string changed = FileBytesOf(kFixture, "\n", false) + "\nappended elsewhere";
  WriteBytes(DataFile(), changed);
  const QString question = QString::fromStdString(DataFile().string()) +
                           " was changed by another program since it was loaded. Overwrite it?";

  // Answering no must leave everything as it was: the file on disk, the edited document, the
  // status and the buttons, so that the user can still save later.
  dialogs.answerYes = false;
  Click("Save");
  EXPECT_EQ(dialogs.questions, QStringList{question});
  EXPECT_EQ(ReadBytes(DataFile()), changed);
  EXPECT_EQ(DocumentLines(), applied);
  EXPECT_EQ(Window().StatusText(), "Done (3 of 2).");
  EXPECT_EQ(ButtonStates(), "111");
  // Just the data file is there; a refused save leaves no second file behind.
  EXPECT_EQ(folder.FileCount(), 1);

  dialogs.answerYes = true;
  Click("Save");
  EXPECT_EQ(dialogs.questions.size(), 2);
  // After a yes the file holds the window's text alone, so the line appended elsewhere is gone.
  EXPECT_EQ(ReadBytes(DataFile()), FileBytesOf(applied));
  EXPECT_EQ(Window().StatusText(), "Saved.");

  // What this window saved is what it expects next time: no question.
  Click("Save");
  EXPECT_EQ(dialogs.questions.size(), 2);
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(WindowTest, ButtonsFollowTheirRules) {
  LoadFixture();
  EXPECT_EQ(ButtonStates(), "100");
  Click("Locate");
  EXPECT_EQ(ButtonStates(), "110");

  // The edit may have moved or altered the found lines, so the results can't be applied until the
  // next Locate.
  QTest::keyClicks(&Memo(), "x");  // a hand edit: Save on, Apply off
  EXPECT_EQ(ButtonStates(), "101");

  Edit(5)->setText("not in the file");
  Click("Locate");  // nothing found: Apply off, the rest as they were
  // Save stays on because the typed "x" is still unsaved; a search without hits doesn't change
  // that.
  EXPECT_EQ(ButtonStates(), "101");
  EXPECT_EQ(Window().StatusText(), "Done (0 of 2).");

  Edit(5)->setText("Range = ((");
  Click("Locate");
  Radio(1)->setChecked(true);
  Click("Apply");
  EXPECT_EQ(ButtonStates(), "111");  // Apply stays available after applying

  QTest::keyClicks(Edit(1), "x");  // the path changed: all three off until the next load
  EXPECT_EQ(ButtonStates(), "000");
  Edit(1)->setText(QString::fromStdString(DataFile().string()));
  Click("Load");
  EXPECT_EQ(ButtonStates(), "100");
  // The list keeps its entries across a load.
  EXPECT_EQ(Window().Results().rowCount(), 3);
}

// Neither radio button is checked at the start, so Apply has nothing to do. Save staying off in
// "110" shows that the document doesn't count as edited.
TEST_F(WindowTest, ApplyWithoutAnActionAsksAndChangesNothing) {
  LoadFixture();
  Click("Locate");
  Click("Apply");
  EXPECT_EQ(dialogs.notices, QStringList{"Select what to do!"});
  EXPECT_EQ(DocumentLines(), kFixture);
  EXPECT_EQ(ButtonStates(), "110");
}

TEST_F(WindowTest, AFactorThatIsNoNumberIsQuestionedBeforeItZeroesTheValues) {
  LoadFixture();
  Click("Locate");
  Radio(2)->setChecked(true);
  // The decimal sign is a point, so "1,5" is no number as a whole, although it starts with a
  // digit.
  Edit(7)->setText("1,5");
  dialogs.answerOk = false;
  Click("Apply");
  EXPECT_EQ(dialogs.questions, QStringList{"The factor \"1,5\" is not a number, so every value "
                                           "found becomes 0. Apply anyway?"});
  EXPECT_EQ(DocumentLines(), kFixture);
  // The load left the undo history empty, so an available undo step here would mean that the
  // cancelled Apply had touched the text.
  EXPECT_FALSE(Memo().isUndoAvailable());
  EXPECT_EQ(ButtonStates(), "110");

  dialogs.answerOk = true;
  Click("Apply");
  EXPECT_EQ(dialogs.questions.size(), 2);
  EXPECT_EQ(DocumentLines(), With({{4, u"    Range = ((0) * Metre)"},
                                   {10, u"    Range = ((0) * Metre)"},
                                   {16, u"    Range = ((0) * Metre)"}}));
  EXPECT_EQ(ButtonStates(), "111");

  // A factor that is a number, zero included, is applied without a question.
  for (const char* factor : {"0", "2"}) {
    // The values are already 0 and stay 0 under both factors; what counts here is that the number
    // of questions stays at 2.
    Edit(7)->setText(factor);
    Click("Apply");
  }
  EXPECT_EQ(dialogs.questions.size(), 2);
  EXPECT_TRUE(dialogs.notices.isEmpty());
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(WindowTest, ALineShownInPartIsNamedInTheStatusAndItsBytesSurviveApplyUndoAndSave) {
  // The longest line, in UTF-8 bytes, that the pane shows whole; the tooltip checked below gives
  // it as 65536.
  const auto limit = static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes);
  auto* const statusPanel = Window().findChild<QLabel*>("StatusPanel1");
  Edit(1)->setText(QString::fromStdString(DataFile().string()));
  Edit(2)->setText("start");
  Edit(4)->setText("");
  Edit(3)->setText("end");
  Edit(5)->setText("A = ");
  Radio(2)->setChecked(true);
  Edit(7)->setText("2");
  std::string scratch;
  const auto lineTwo = [&] { return std::string(Lines().ReadUtf8(1, scratch)); };
  // Types at the very end of the text, so the last line tells whether the pane took the key:
  // "endq" if it did, "end" if it is read-only.
  const auto typeAtEnd = [&] {
    Memo().setFocus();
    QTest::keyClick(&Memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&Memo(), "q");
  };

  // Exactly at the limit the line is shown whole, and the pane takes keys.
  WriteBytes(DataFile(), "start\n" + std::string(limit, 'x') + "\nend");
  Click("Load");
  EXPECT_EQ(Window().StatusText(), "Loaded.");
  EXPECT_TRUE(statusPanel->toolTip().isEmpty());
  typeAtEnd();
  EXPECT_EQ(DocumentLines()[2], u"endq");

  // The two bytes of "é" straddle the limit; the number to multiply lies beyond it.
  const std::string head = std::string(limit - 1, 'x') + "\xC3\xA9";
  // The line starts with limit - 1 bytes of "x" and the two bytes of "é", so a cut at the limit
  // would split that character. The pane therefore stops before it, at limit - 1 bytes. The euro
  // sign at the end shows that the bytes behind the changed number survive too.
  const auto longLine = [&](const char* number) {
    return head + " A = " + number + " \xE2\x82\xAC";
  };
  const auto savedWith = [&](const char* number) {
    return "\xEF\xBB\xBFstart\r\n" + longLine(number) + "\r\nend";
  };
  WriteBytes(DataFile(), "start\n" + longLine("5") + "\nend");
  Click("Load");
  EXPECT_EQ(Window().StatusText(), "Loaded. Line 2 shown in part, read-only.");
  EXPECT_TRUE(statusPanel->toolTip().startsWith("Line 2 is longer than 65536 bytes"));
  // The pane holds the line's start up to the character that straddles the limit, no more.
  EXPECT_EQ(Memo().Calls().Length(),
            static_cast<long>(std::string("start\n\nend").size() + limit - 1));
  typeAtEnd();
  EXPECT_EQ(DocumentLines()[2], u"end");
  EXPECT_EQ(lineTwo(), longLine("5"));

  // The search text lies beyond the part shown, so a hit proves that Locate reads the whole line
  // from the document.
  Click("Locate");
  EXPECT_EQ(Window().Results().rowCount(), 1);
  Click("Apply");
  EXPECT_EQ(lineTwo(), longLine("10"));
  EXPECT_TRUE(statusPanel->toolTip().isEmpty());  // Locate's status replaced the load's
  // Each Apply doubles the current number: 5 became 10, and this one makes it 20.
  Click("Apply");
  Click("Save");
  EXPECT_EQ(ReadBytes(DataFile()), savedWith("20"));

  // The keys take back and bring again each Apply, the whole line with its start in the pane.
  Memo().setFocus();
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(lineTwo(), longLine("10"));
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(lineTwo(), longLine("5"));
  QTest::keyClick(&Memo(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(lineTwo(), longLine("10"));
  // The same step called directly instead of by key. The sequence is 20, undo to 10, undo to 5,
  // redo to 10, and here back to 5.
  Memo().undo();
  EXPECT_EQ(lineTwo(), longLine("5"));
  EXPECT_EQ(Memo().Calls().Length(),
            static_cast<long>(std::string("start\n\nend").size() + limit - 1));
  // Saving after the undo writes the original number, with the bytes outside the pane's part
  // intact.
  Click("Save");
  EXPECT_EQ(ReadBytes(DataFile()), savedWith("5"));
  EXPECT_TRUE(dialogs.failures.isEmpty());

  // A load of a file without such a line gives the keys back to the pane.
  WriteBytes(DataFile(), "start\nend");
  Click("Load");
  typeAtEnd();
  EXPECT_EQ(DocumentLines()[1], u"endq");
}

TEST_F(WindowTest, FailuresAreShownWithTheFullStopRuleAndLeaveTheWindowAsItWas) {
  Edit(1)->setText(QString::fromStdString((folder / "missing.vyx").string()));
  Click("Load");
  ASSERT_EQ(dialogs.failures.size(), 1);
  EXPECT_EQ(dialogs.failures[0].toStdString(), "Cannot open file \"" +
                                                   (folder / "missing.vyx").string() + "\". " +
                                                   NoSuchFileReason() + ".");
  EXPECT_EQ(Window().StatusText(), "Loading...");
  EXPECT_EQ(ButtonStates(), "000");

  // A multiplication that overflows stops Apply with its message; Save stays off.
  LoadFixture();
  Click("Locate");
  Radio(2)->setChecked(true);
  Edit(7)->setText("1e4932");
  Click("Apply");
  ASSERT_EQ(dialogs.failures.size(), 2);
  EXPECT_EQ(dialogs.failures[1], "Floating point overflow.");
  EXPECT_EQ(ButtonStates(), "110");
}

TEST_F(WindowTest, ProgramChangesRaiseNoChangeEventButEachTypedCharacterDoes) {
  // Memo() creates the window here, so the spy is listening before the load and would catch a
  // signal raised by Load or Apply.
  QSignalSpy changes(&Memo(), &TUSynMemo::Changed);
  LoadFixture();
  Click("Locate");
  Radio(1)->setChecked(true);
  Click("Apply");
  EXPECT_EQ(changes.count(), 0);

  Memo().setFocus();
  QTest::keyClicks(&Memo(), "ab");
  // One signal for each key, not one for the whole call: "a" and "b" make 2, and the Backspace
  // below makes 3.
  EXPECT_EQ(changes.count(), 2);
  QTest::keyClick(&Memo(), Qt::Key_Backspace);
  EXPECT_EQ(changes.count(), 3);
  EXPECT_EQ(ButtonStates(), "101");
}

TEST_F(WindowTest, ApplyIsOneUndoStepAndUndoingItCountsAsAnEdit) {
  LoadFixture();
  // The user's own edit before Apply stays undoable at its place.
  Memo().setCursorPosition(0, 0);
  QTest::keyClicks(&Memo(), "X");
  Click("Locate");
  Radio(2)->setChecked(true);
  Click("Apply");
  // Holds the typed "X" as well as the three multiplied lines, for comparison after the redo.
  const TextLines16 applied = DocumentLines();
  EXPECT_EQ(applied[3], u"    Range = ((250) * Metre)");
  EXPECT_EQ(ButtonStates(), "111");

  // One undo brings back all three lines together and keeps the "X". It counts as an edit, so
  // Apply goes off while Save stays on.
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocumentLines(), With({{1, u"Xexport A is TAmmunitionDescriptor"}}));
  EXPECT_EQ(ButtonStates(), "101");
  QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocumentLines(), kFixture);
  // Two redo steps, first the "X" and then the whole Apply, lead back to the same text.
  QTest::keyClick(&Memo(), Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(&Memo(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(DocumentLines(), applied);
}

TEST_F(WindowTest, LoadEmptiesTheUndoHistory) {
  LoadFixture();
  // Gives the history something to lose; the reload then has to drop both the typed text and its
  // undo steps.
  QTest::keyClicks(&Memo(), "typed");
  Click("Load");
  EXPECT_FALSE(Memo().isUndoAvailable());
  EXPECT_EQ(DocumentLines(), kFixture);
}

TEST_F(WindowTest, ChoosingAResultGoesToItsLineAndTheArrowKeysFollow) {
  LoadFixture();
  Click("Locate");
  auto* list = Window().findChild<QListView*>("ListBox1");
  list->setFocus();
  list->setCurrentIndex(list->model()->index(0, 0));
  int line = -1;
  int column = -1;
  Memo().getCursorPosition(&line, &column);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(Memo().selectedText(), "    Range = ((500) * Metre)");
  EXPECT_TRUE(Memo().hasFocus());

  QTest::keyClick(list, Qt::Key_Down);
  Memo().getCursorPosition(&line, &column);
  EXPECT_EQ(line, 9);
}

TEST_F(WindowTest, TheFileButtonPutsTheChosenPathIntoThePathField) {
  Edit(1)->setText("start.vyx");
  dialogs.chosenFile = QString::fromStdString(DataFile().string());
  QTest::mouseClick(Window().findChild<QWidget*>("SpeedButton1"), Qt::LeftButton);
  // The dialog starts from whatever the path field holds at that moment.
  EXPECT_EQ(dialogs.fileDialogStarts, QStringList{"start.vyx"});
  EXPECT_EQ(Edit(1)->text(), *dialogs.chosenFile);

  dialogs.chosenFile.reset();  // cancelled: nothing changes
  QTest::mouseClick(Window().findChild<QWidget*>("SpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(Edit(1)->text(), QString::fromStdString(DataFile().string()));
}

TEST_F(WindowTest, FieldsStaySingleLine) {
  Edit(5)->setText("abcdef");
  Edit(5)->setCursorPosition(3);
  // The text goes in behind "abc". Everything from the inserted break on is dropped, here "Y",
  // while the "def" behind the cursor stays.
  Edit(5)->insert("X\r\nY");  // the path a paste takes
  EXPECT_EQ(Edit(5)->text(), "abcXdef");
}

TEST_F(WindowTest, SettingsAreReadAtStartAndWrittenAtClose) {
  {
    // The settings must be on disk before the first call of Window(), which reads them. The inner
    // scope also ends the TIniFile before that.
    TIniFile file(SettingsFile());
    file.WriteString(u"Options", u"StartBlock", u"  stored with blanks  ");
    file.WriteString(u"Options", u"SearchBlock", u"");
  }
  Window();
  EXPECT_EQ(Edit(2)->text(), "  stored with blanks  ");
  // A key stored with an empty value gives an empty field, while a missing key, such as the
  // factor's below, keeps the initial text.
  EXPECT_EQ(Edit(4)->text(), "");
  EXPECT_EQ(Edit(7)->text(), "0.5");

  Edit(1)->setText("C:/data/file.vyx");
  Edit(7)->setText("2");
  // Closing writes the settings, so they are read back from the file only after this.
  EXPECT_TRUE(Window().close());
  FieldTexts stored;
  ReadSettings(SettingsFile(), stored);
  EXPECT_EQ(stored.FilePath, u"C:/data/file.vyx");
  EXPECT_EQ(stored.StartBlock, u"  stored with blanks  ");
  EXPECT_EQ(stored.SearchBlock, u"");
  EXPECT_EQ(stored.MultiplyVal, u"2");

  // A second window on the same settings file shows that the stored texts come back at the next
  // start.
  auto next = NewWindow();
  EXPECT_EQ(next->findChild<QLineEdit*>("LabeledEdit1")->text(), "C:/data/file.vyx");
  EXPECT_EQ(next->findChild<QLineEdit*>("LabeledEdit7")->text(), "2");
}

TEST_F(WindowTest, TheChosenActionIsRememberedForTheNextRun) {
  EXPECT_TRUE(Window().close());  // none chosen: none stored
  EXPECT_EQ(ReadBytes(SettingsFile()).find("Action"), std::string::npos);
  // Each run starts with the choice the one before it left.
  for (const int chosen : {2, 1}) {
    auto window = NewWindow();
    window->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(chosen))->setChecked(true);
    EXPECT_TRUE(window->close());
    auto next = NewWindow();
    EXPECT_EQ(next->findChild<QRadioButton*>("RadioButton1")->isChecked(), chosen == 1);
    EXPECT_EQ(next->findChild<QRadioButton*>("RadioButton2")->isChecked(), chosen == 2);
  }
  EXPECT_NE(ReadBytes(SettingsFile()).find("Action=Replace"), std::string::npos);
}

TEST_F(WindowTest, ASettingsFileThatCannotBeWrittenKeepsTheWindowOpen) {
  // The parent folder doesn't exist, so the file can't be created there.
  const std::filesystem::path unwritable = folder / "no folder" / "KT5_VYX_Editor.ini";
  // The fixture's window always uses the scratch folder's own settings file, so this test builds
  // one with the other path.
  TForm22 window(unwritable, dialogs);
  window.show();
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(dialogs.failures,
            QStringList{"Unable to write to " + QString::fromStdString(unwritable.string()) + "."});
  EXPECT_FALSE(window.close());  // every further try repeats the message
  EXPECT_EQ(dialogs.failures.size(), 2);
}

TEST_F(WindowTest, NumbersUseAPointUnderACommaLocale) {
  LoadFixture();
  Click("Locate");
  // German by the name each system knows it by.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                      std::setlocale(LC_ALL, "German_Germany.1252") != nullptr;
  ASSERT_TRUE(german) << "no German locale is installed";
  // Confirms that the comma is really in force; without it the test would pass without proving
  // anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  Radio(2)->setChecked(true);
  Edit(7)->setText("0.25");
  Click("Apply");
  // The locale belongs to the whole process, so it is set back before the checks, and later tests
  // run under "C" again.
  std::setlocale(LC_ALL, "C");
  // 500 times 0.25 is 125, and 1e3 times 0.25 is 250. Reading the factor by the locale would stop
  // at the point and give 0.
  EXPECT_EQ(DocumentLines()[3], u"    Range = ((125) * Metre)");
  EXPECT_EQ(DocumentLines()[15], u"    Range = ((250) * Metre)");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(WindowTest, ALongLocateEndsWithTheGaugeFull) {
  TextLines16 lines;
  for (int i = 0; i < 1000; ++i) {
    // Every ten lines form one block: "start", eight value lines and "end". A thousand lines make
    // 100 blocks with 800 hits, the numbers in the status below.
    lines.push_back(i % 10 == 0 ? u"start" : i % 10 == 9 ? u"end" : u"value = 1");
  }
  WriteBytes(DataFile(), FileBytesOf(lines));
  Edit(1)->setText(QString::fromStdString(DataFile().string()));
  Edit(2)->setText("start");
  // With no text required inside a block, each of the 100 blocks counts.
  Edit(4)->setText("");
  Edit(3)->setText("end");
  Edit(5)->setText("value = ");
  Click("Load");
  Click("Locate");
  EXPECT_EQ(Window().StatusText(), "Done (800 of 100).");
  const TGauge* gauge = Window().findChild<TGauge*>("Gauge1");
  // The gauge's maximum is the number of lines searched, and it must stand at the end even if the
  // last repaint came earlier.
  EXPECT_EQ(gauge->MaxValue(), 1000);
  EXPECT_EQ(gauge->PercentDone(), 100);
}

TEST_F(WindowTest, ControlsCarryTheirAccessibleNames) {
  const std::pair<QString, QString> names[] = {
      {"LabeledEdit1", "Path To File"},
      {"LabeledEdit2", "Start of the block"},
      {"LabeledEdit4", "Must have text inside block"},
      {"LabeledEdit7", "Multiply value after found text by:"},
      {"RadioButton1", "Replace"},
      {"RadioButton2", "Multiply"},
      {"Load", "Load File"},
  };
  for (const auto& [objectName, accessibleName] : names) {
    QWidget* widget = Window().findChild<QWidget*>(objectName);
    // Stops the test here, since a misspelt or renamed control gives null and the next step needs
    // a real widget.
    ASSERT_NE(widget, nullptr) << objectName.toStdString();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), accessibleName) << objectName.toStdString();
  }
}

TEST_F(WindowTest, ResizingMovesTheRightAnchoredButtonsAndStretchesTheFields) {
  Window().resize(1062, 728);
  QApplication::processEvents();
  const QRect load = Button("Load")->geometry();
  const QRect gauge = Window().findChild<QWidget*>("Gauge1")->geometry();
  EXPECT_EQ(load, QRect(563, 17, 79, 25));
  EXPECT_EQ(gauge, QRect(4, 258, 649, 22));  // below the row of the closing bracket's choice
  auto* splitter = Window().findChild<QSplitter*>("Splitter2");
  splitter->setSizes({757, 302});
  QApplication::processEvents();
  EXPECT_EQ(Button("Load")->geometry(), load.translated(100, 0));
  EXPECT_EQ(Window().findChild<QWidget*>("Gauge1")->geometry(), gauge.adjusted(0, 0, 100, 0));
}

}  // namespace
}  // namespace vyx::testing
