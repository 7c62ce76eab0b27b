#include <QSignalSpy>
#include <QTest>

#include "ApplyPlan.h"
#include "ApplyRules.h"
#include "EditorLineDocument.h"
#include "FailingFile.h"
#include "LineDocumentBehaviour.h"
#include "PiecewiseTextReader.h"
#include "ScratchFolder.h"
#include "SubstringSearch.h"
#include "TUSynMemo.h"
#include "TUSynPasSyn.h"

namespace vyx::testing {
namespace {

// A second document over an editor, which writes down its batch notices.
class RecordingEditorDocument : public EditorLineDocument {
 public:
  using EditorLineDocument::EditorLineDocument;
  std::vector<std::string> notices;

 protected:
  void UpdateBegins() override {
    notices.push_back("begin");
    EditorLineDocument::UpdateBegins();
  }
  void UpdateEnds() override {
    notices.push_back("end");
    EditorLineDocument::UpdateEnds();
  }
};

struct EditorDocumentFixture {
  LineDocument& Document() { return document; }
  std::vector<std::string>& Notices() { return document.notices; }
  // The buffer ends a line at CR or LF and holds UTF-8 only.
  static std::u16string Held(std::u16string_view put) {
    std::u16string held;
    for (std::size_t i = 0; i < put.size(); ++i) {
      const char16_t unit = put[i];
      const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < put.size() &&
                        put[i + 1] >= 0xDC00 && put[i + 1] <= 0xDFFF;
      if (pair) {
        held += put.substr(i, 2);
        ++i;
      } else if (unit == u'\r' || unit == u'\n' || (unit >= 0xD800 && unit <= 0xDFFF)) {
        held += u'\xFFFD';
      } else {
        held += unit;
      }
    }
    return held;
  }

  TUSynMemo memo;
  RecordingEditorDocument document{memo};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Editor, LineDocumentBehaviour, EditorDocumentFixture);

TEST(EditorDocument, ProgramChangesRaiseNoChangeEventAndBatchesAreOneUndoStep) {
  TUSynMemo memo;
  QSignalSpy changes(&memo, &TUSynMemo::Changed);
  LineDocument& lines = memo.Lines();
  lines.Put(0, u"one");
  lines.Put(1, u"two");
  memo.Clear();
  EXPECT_FALSE(memo.isUndoAvailable());
  for (const char16_t* text : {u"a", u"b", u"c"}) {
    lines.Put(lines.Count(), text);
  }
  memo.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  {
    UpdateBracket batch(lines);
    lines.Put(0, u"A");
    lines.Put(2, u"C");
  }
  EXPECT_EQ(changes.count(), 0);
  memo.undo();  // the whole batch at once, and reported as the user's edit
  EXPECT_EQ(lines.Get(0), u"a");
  EXPECT_EQ(lines.Get(2), u"c");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(memo.isUndoAvailable());
}

TEST(EditorDocument, ABatchKeepsTheCaretWhereItWasWithAnEmptySelection) {
  TUSynMemo memo;
  LineDocument& lines = memo.Lines();
  for (const char16_t* text : {u"first line", u"second line", u"third"}) {
    lines.Put(lines.Count(), text);
  }
  memo.setSelection(1, 2, 1, 8);  // caret at line 2, column 9
  {
    UpdateBracket batch(lines);
    lines.Put(0, u"much longer first line");
    lines.Put(1, u"SECOND LINE");
  }
  int line = -1;
  int column = -1;
  memo.getCursorPosition(&line, &column);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 8);
  EXPECT_FALSE(memo.hasSelectedText());
}

// A change puts only its own characters into the buffer, so that the history keeps them alone.
TEST(EditorDocument, AChangeReplacesOnlyItsOwnBytesInTheBuffer) {
  TUSynMemo memo;
  LineDocument& lines = memo.Lines();
  lines.Put(0, u"first");
  lines.Put(1, u"\u00E9 Range = ((550) * Metre)");
  std::vector<std::pair<int, int>> edits;  // where each deletion and insertion starts, its bytes
  QObject::connect(
      &memo, &QsciScintillaBase::SCN_MODIFIED, &memo,
      [&](int position, int type, const char*, int length, int, int, int, int, int, int) {
        if ((type & (QsciScintillaBase::SC_MOD_BEFOREDELETE |
                     QsciScintillaBase::SC_MOD_BEFOREINSERT)) != 0) {
          edits.emplace_back(position, length);
        }
      });
  lines.PutChange(1, lines.Get(1), {12, 3, u"605.0"});
  // "first" and its LF, then "é Range = ((" in 13 bytes: the number starts at byte 19.
  EXPECT_EQ(edits, (std::vector<std::pair<int, int>>{{19, 3}, {19, 5}}));
  EXPECT_EQ(lines.Get(1), u"\u00E9 Range = ((605.0) * Metre)");
  memo.undo();
  EXPECT_EQ(lines.Get(1), u"\u00E9 Range = ((550) * Metre)");
}

TEST(EditorDocument, NoLinesAndOneEmptyLineAreToldApart) {
  TUSynMemo memo;
  LineDocument& lines = memo.Lines();
  EXPECT_EQ(lines.Count(), 0);
  lines.Put(0, u"");
  EXPECT_EQ(lines.Count(), 1);
  lines.Put(1, u"");
  EXPECT_EQ(lines.Count(), 2);
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
}

// Lines too long for the pane are held by the document; the pane shows their start.
TEST(EditorDocument, LongLinesAreSearchedChangedUndoneAndSavedWhole) {
  const auto limit = static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes);
  const std::vector<std::string> loaded = {"a", std::string(limit + 10, 'x') + "needle1",
                                           "b needle2", std::string(2 * limit, 'y') + "needle3",
                                           "c"};
  const auto fileOf = [](const std::vector<std::string>& lines, const char* lineBreak) {
    std::string bytes;
    for (const std::string& line : lines) {
      bytes += (bytes.empty() ? "" : lineBreak) + line;
    }
    return bytes;
  };
  ScratchFolder folder;
  WriteBytes(folder / "in.vyx", fileOf(loaded, "\n"));
  TUSynMemo memo;
  LineDocument& lines = memo.Lines();
  lines.LoadFromFile(folder / "in.vyx");
  const auto document = [&] {
    std::vector<std::string> texts;
    std::string scratch;
    for (int i = 0; i < lines.Count(); ++i) {
      texts.emplace_back(lines.ReadUtf8(i, scratch));
    }
    return texts;
  };
  const auto pane = [&] {
    const EditorCalls calls = memo.Calls();
    std::string scratch;
    return std::string(calls.TextRange(0, calls.Length(), scratch));
  };
  const auto savedIs = [&](const std::vector<std::string>& expected) {
    lines.SaveToFile(folder / "out.vyx");
    return ReadBytes(folder / "out.vyx") == "\xEF\xBB\xBF" + fileOf(expected, "\r\n");
  };
  EXPECT_EQ(document(), loaded);
  EXPECT_EQ(
      pane(),
      fileOf({"a", std::string(limit, 'x'), "b needle2", std::string(limit, 'y'), "c"}, "\n"));
  EXPECT_TRUE(memo.KeptFromTyping());
  EXPECT_TRUE(savedIs(loaded));

  struct Search {
    const char* text;
    int from;
    int found;
  };
  for (const Search& search : std::vector<Search>{{"needle1", 0, 1},
                                                  {"needle2", 0, 2},
                                                  {"needle3", 0, 3},
                                                  {"needle1", 2, 5},
                                                  {"c", 4, 4}}) {
    SCOPED_TRACE(search.text);
    EXPECT_EQ(lines.FindLine(search.from, 5, SubstringSearch(search.text)), search.found);
  }

  // One held line grows, the other becomes short enough for the pane: one undo step.
  std::vector<std::string> changed = loaded;
  changed[1] += "\xC3\xA9";
  changed[3] = "short";
  {
    UpdateBracket batch(lines);
    lines.Put(1, QString::fromStdString(changed[1]).toStdU16String());
    lines.Put(3, u"short");
  }
  EXPECT_EQ(document(), changed);
  EXPECT_EQ(pane(), fileOf({"a", std::string(limit, 'x'), "b needle2", "short", "c"}, "\n"));
  EXPECT_TRUE(savedIs(changed));
  memo.undo();
  EXPECT_EQ(document(), loaded);
  EXPECT_TRUE(savedIs(loaded));
  memo.redo();
  EXPECT_EQ(document(), changed);
  EXPECT_TRUE(savedIs(changed));

  lines.Clear();
  EXPECT_FALSE(memo.KeptFromTyping());
}

// Apply changes a held line in its bytes, not in the whole line's UTF-16 form: the bytes must be
// those of the whole line rewritten, also with characters of two, three and four bytes around
// the change and right beside it.
TEST(EditorDocument, ApplyOnALongLineGivesTheBytesOfTheWholeLineRewritten) {
  const auto limit = static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes);
  std::u16string around;
  while (around.size() < limit) {
    around += u"\u00E9\u20AC\U0001F600x=";  // e acute, euro sign, a face beyond U+FFFF
  }
  const auto utf8 = [](std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))
        .toUtf8()
        .toStdString();
  };
  struct Case {
    const char* name;
    std::u16string middle;
    ApplyAction action;
    ApplyTexts texts;
  };
  const std::vector<Case> cases = {
      {"multiply between multi-byte characters",
       u"\u00E9 Range = 12.5 \u20AC",
       ApplyAction::Multiply,
       {u"Range = ", u"", u"3"}},
      {"multiply beside four-byte characters",
       u"\U0001F600Range\U0001F6002\U0001F600",
       ApplyAction::Multiply,
       {u"Range", u"", u"3"}},
      {"replace all along the line", u"", ApplyAction::Replace, {u"=\u00E9", u"\u00E9=", u""}},
      {"replace that ends beside a four-byte character",
       u"",
       ApplyAction::Replace,
       {u"\u20AC", u"EUR", u""}},
      {"replace by multi-byte text",
       u" Range ",
       ApplyAction::Replace,
       {u"Range", u"L\u00E4nge\U0001F600", u""}},
      {"replace of a four-byte character by nothing",
       u"",
       ApplyAction::Replace,
       {u"\U0001F600", u"", u""}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::u16string line = around + test.middle + around;
    const std::u16string rewritten =
        test.action == ApplyAction::Replace
            ? ReplaceAll(line, test.texts.searchText, test.texts.replaceText)
            : *MultiplyNumberAfter(line, test.texts.searchText, 3);
    ScratchFolder folder;
    WriteBytes(folder / "in.vyx", "first\n" + utf8(line));
    TUSynMemo memo;
    LineDocument& lines = memo.Lines();
    lines.LoadFromFile(folder / "in.vyx");
    ASSERT_TRUE(memo.Lines().HoldsLongLines());
    const std::vector<int> listed{1};
    const auto planned = [&] { return PlanApply(lines, {listed, test.action, test.texts}); };
    // A preview's plan is still held when Apply plans again and changes the line.
    const ApplyPlan preview = planned();
    ASSERT_EQ(ApplyToLines(lines, listed, test.action, test.texts), ApplyOutcome::Applied);
    std::string scratch;
    EXPECT_TRUE(lines.ReadUtf8(1, scratch) == utf8(rewritten));
    EXPECT_TRUE(preview.lines[0].before == line);
    EXPECT_TRUE(planned().lines[0].before == rewritten);
    const EditorCalls calls = memo.Calls();
    const std::string standIn(calls.TextRange(calls.LineStart(1), calls.LineEnd(1), scratch));
    EXPECT_LE(standIn.size(), limit);
    EXPECT_TRUE(utf8(rewritten).starts_with(standIn));
    memo.undo();
    EXPECT_TRUE(lines.ReadUtf8(1, scratch) == utf8(line));
    EXPECT_TRUE(planned().lines[0].before == line);
    memo.redo();
    EXPECT_TRUE(lines.ReadUtf8(1, scratch) == utf8(rewritten));
  }
}

// A file is read in pieces of a megabyte: a held line may begin in one and end several later.
TEST(EditorDocument, LongLinesAcrossTheReadsOfALoadAreHeldWhole) {
  const auto limit = static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes);
  const std::size_t piece = PiecewiseTextReader::kUsualPiece;
  const std::vector<std::string> loaded = {"first",
                                           std::string(2 * piece + 5, 'x'),
                                           "mid",
                                           std::string(limit + 1, 'y'),
                                           "",
                                           std::string(piece - 40, 'w'),
                                           std::string(limit + 3, 'z')};
  for (const char* lineBreak : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineBreak[0] == '\n' ? "LF" : "CR LF");
    std::string bytes;
    std::string shown;
    for (const std::string& line : loaded) {
      bytes += (bytes.empty() ? "" : lineBreak) + line;
      shown +=
          (shown.empty() ? "" : "\n") + line.substr(0, line.size() > limit ? limit : line.size());
    }
    ScratchFolder folder;
    WriteBytes(folder / "in.vyx", bytes);
    TUSynMemo memo;
    LineDocument& lines = memo.Lines();
    lines.LoadFromFile(folder / "in.vyx");
    std::vector<std::string> texts;
    std::string scratch;
    for (int i = 0; i < lines.Count(); ++i) {
      texts.emplace_back(lines.ReadUtf8(i, scratch));
    }
    EXPECT_TRUE(texts == loaded);
    const EditorCalls calls = memo.Calls();
    EXPECT_TRUE(calls.TextRange(0, calls.Length(), scratch) == shown);
    EXPECT_EQ(memo.Lines().FirstLongLineAtLoad(), 1);
  }
}

}  // namespace
}  // namespace vyx::testing

namespace vyx::testing {
namespace {

constexpr std::string_view kLine = "PorteeMaximale = ((500) * Metre)\r\n";

// Whole lines, at least the given bytes of them.
std::string TextOf(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    text += kLine;
  }
  return text;
}

// A pane with a loaded text of about the given size whose last line was edited after the load,
// so that its history holds the edit.
struct EditedText {
  EditedText(const ScratchFolder& folder, std::size_t bytes) {
    WriteBytes(folder / "old.vyx", TextOf(bytes) + "old end");
    lines.LoadFromFile(folder / "old.vyx");
    count = lines.Count();
    lines.Put(count - 1, u"edited end");
  }

  // The text and its history are as they were.
  void ExpectKept() {
    std::string scratch;
    ASSERT_EQ(lines.Count(), count);
    EXPECT_EQ(lines.ReadUtf8(count - 1, scratch), "edited end");
    // The view still shows every line of it.
    EXPECT_EQ(memo.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE,
                                 static_cast<unsigned long>(count - 1)),
              count - 1);
    // The edit is still there to take back.
    memo.undo();
    EXPECT_EQ(lines.ReadUtf8(count - 1, scratch), "old end");
    const EditorCalls calls = memo.Calls();
    EXPECT_EQ(calls.Length(), static_cast<long>((count - 1) * (kLine.size() - 1) + 7));
  }

  TUSynMemo memo;
  LineDocument& lines = memo.Lines();
  int count = 0;
};

// A file that fails pieces into the load, after the editor took some of it in: the text in
// place and its history stay as they were, also a large one; and a good file loads after.
TEST(EditorDocument, AFileThatFailsLateLeavesTheTextInPlace) {
  ScratchFolder folder;
  WriteBytes(folder / "bad.vyx", TextOf(3 * PiecewiseTextReader::kUsualPiece) + "last\xE9");
  WriteBytes(folder / "good.vyx", "good");
  for (const std::size_t inPlace : {std::size_t{2000}, std::size_t{33} << 20}) {
    SCOPED_TRACE(inPlace);
    EditedText text(folder, inPlace);
    EXPECT_THROW(text.lines.LoadFromFile(folder / "bad.vyx"), EEncodingError);
    text.ExpectKept();
    text.lines.LoadFromFile(folder / "good.vyx");
    std::string scratch;
    EXPECT_EQ(text.lines.Count(), 1);
    EXPECT_EQ(text.lines.ReadUtf8(0, scratch), "good");
  }
}

// A read that fails late in a load, in the first read-through of the file or in a second one
// (as a disk or share that goes away): the editor shows the old text with its history, or, where
// the load had read the file whole, the whole new text; never an empty or a partial one, however
// large the text in place.
TEST(EditorDocument, AReadFailureLateInALoadKeepsTheOldTextUntilTheNewIsWhole) {
  ScratchFolder folder;
  const std::string next = TextOf(8 * PiecewiseTextReader::kUsualPiece) + "new end";
  WriteBytes(folder / "next.vyx", next);
  const int nextCount = static_cast<int>(next.size() / kLine.size()) + 1;
  for (const std::size_t inPlace : {std::size_t{2000}, std::size_t{33} << 20}) {
    for (const int readThrough : {1, 2}) {
      SCOPED_TRACE(std::to_string(inPlace) + " bytes in place, failing read-through " +
                   std::to_string(readThrough));
      EditedText text(folder, inPlace);
      FailingFile file(folder / "next.vyx", readThrough, next.size() - 1000);
      bool loaded = true;
      try {
        text.lines.LoadFrom(file);
      } catch (const EReadError&) {
        loaded = false;
      }
      if (loaded) {
        EXPECT_EQ(readThrough, 2) << "the read-through that fails was the load's only one";
        std::string scratch;
        ASSERT_EQ(text.lines.Count(), nextCount);
        EXPECT_EQ(text.lines.ReadUtf8(nextCount - 1, scratch), "new end");
        continue;
      }
      text.ExpectKept();
    }
  }
}

}  // namespace
}  // namespace vyx::testing

namespace vyx::testing {
namespace {

// A letter key with Ctrl as a keyboard sends it: with the control character as its text.
void ControlKeyClick(QWidget& widget, Qt::Key letter, Qt::KeyboardModifiers modifiers) {
  const QString text(QChar(static_cast<char16_t>(letter - Qt::Key_A + 1)));
  QTest::sendKeyEvent(QTest::Click, &widget, letter, text, modifiers);
}

// Ctrl+Y and Ctrl+Shift+Z both redo, and Ctrl+Z undoes, whether or not the document holds a line
// too long for the pane, which keeps the user from typing in it.
TEST(EditorDocument, BothRedoKeysRedoWithAndWithoutALongLine) {
  const std::string longLine(static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes) + 10, 'x');
  struct Key {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
  };
  const Key redoKeys[] = {{"Ctrl+Y", Qt::ControlModifier, Qt::Key_Y},
                          {"Ctrl+Shift+Z", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z}};
  for (const bool withLongLine : {false, true}) {
    for (const Key& redo : redoKeys) {
      SCOPED_TRACE(std::string(redo.name) + (withLongLine ? " with a long line" : " without"));
      ScratchFolder folder;
      WriteBytes(folder / "in.vyx", "first\n" + (withLongLine ? longLine : std::string("short")));
      TUSynMemo memo;
      memo.show();
      LineDocument& lines = memo.Lines();
      lines.LoadFromFile(folder / "in.vyx");
      ASSERT_EQ(memo.KeptFromTyping(), withLongLine);
      lines.Put(0, u"changed");
      ControlKeyClick(memo, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(lines.Get(0), u"first");
      ControlKeyClick(memo, redo.key, redo.modifiers);
      EXPECT_EQ(lines.Get(0), u"changed");
    }
  }
}

// Windows lets nobody write a file while it is read for a load, so only Linux can see this.
#ifndef _WIN32

// The file on the disk, which another program rewrites (to the same size, so that only the times
// tell) right after the load's first read.
class RewrittenWhileRead final : public ReadableFile {
 public:
  explicit RewrittenWhileRead(const std::filesystem::path& path) : path_(path), file_(path) {}

  const FileIdentity& Identity() const override { return file_.Identity(); }
  FileBytes ReadAll() override { return file_.ReadAll(); }
  void Rewind() override { file_.Rewind(); }
  std::size_t ReadSome(char* into, std::size_t room) override {
    const std::size_t got = file_.ReadSome(into, room);
    if (!rewritten_) {
      rewritten_ = true;
      const std::string bytes = ReadBytes(path_);
      WriteBytes(path_, std::string(bytes.size(), 'x'));
    }
    return got;
  }
  void CheckUnchangedSinceOpened() const override { file_.CheckUnchangedSinceOpened(); }

 private:
  std::filesystem::path path_;
  InputFile file_;
  bool rewritten_ = false;
};

// A text that was read while another program rewrote the file may be one it never had: the
// editor keeps what it showed, however large, rather than show a mix.
TEST(EditorDocument, AFileRewrittenWhileItIsReadLeavesTheTextInPlace) {
  ScratchFolder folder;
  const std::string next = TextOf(3 * PiecewiseTextReader::kUsualPiece) + "new end";
  for (const std::size_t inPlace : {std::size_t{2000}, std::size_t{33} << 20}) {
    SCOPED_TRACE(inPlace);
    WriteBytes(folder / "next.vyx", next);
    EditedText text(folder, inPlace);
    RewrittenWhileRead file(folder / "next.vyx");
    EXPECT_THROW(text.lines.LoadFrom(file), EChangedWhileReading);
    text.ExpectKept();
  }
}

#endif

}  // namespace
}  // namespace vyx::testing
