#include <QSignalSpy>

#include "EditorLineDocument.h"
#include "LineDocumentBehaviour.h"
#include "TUSynMemo.h"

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

}  // namespace
}  // namespace vyx::testing
