// The Pascal colouring as the pane shows it: the styles' looks, and styles that stay equal to a
// scan of the whole text from its start however the text is changed and however much of it the
// editor has asked to have styled.
#include <QGuiApplication>
#include <QPalette>
#include <random>

#include "PaneFixture.h"
#include "PascalTokenizer.h"
#include "TUSynPasSyn.h"

namespace vyx::testing {
namespace {

using Sci = QsciScintillaBase;

// The styles of the whole text when it is scanned from its start, line by line.
std::vector<std::uint8_t> ReferenceStyles(const std::string& text) {
  std::vector<std::uint8_t> styles(text.size(), static_cast<std::uint8_t>(PascalToken::Space));
  PascalState state = 0;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) {
      end = text.size();
    }
    state = StyleLine(std::string_view(text).substr(begin, end - begin), state,
                      std::span(styles.data() + begin, end - begin));
    begin = end + 1;
  }
  return styles;
}

QColor Bgr(long value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

class Highlighting : public PaneFixture {
 protected:
  std::vector<std::uint8_t> EditorStyles(long from = 0, long to = -1) const {
    if (to < 0) {
      to = memo->Send(Sci::SCI_GETLENGTH);
    }
    std::vector<std::uint8_t> styles;
    for (long position = from; position < to; ++position) {
      styles.push_back(static_cast<std::uint8_t>(memo->Send(Sci::SCI_GETSTYLEAT, position)));
    }
    return styles;
  }
  long EndStyled() const { return memo->Send(Sci::SCI_GETENDSTYLED); }
  // What the editor asks for when it has to show the text up to position.
  void StyleTo(long position) {
    memo->Send(Sci::SCI_COLOURISE, static_cast<unsigned long>(EndStyled()), position);
  }
  void StyleAll() { StyleTo(memo->Send(Sci::SCI_GETLENGTH)); }
  void ExpectStyledLikeAWholeScan() {
    StyleAll();
    const std::string text = Text();
    ASSERT_EQ(EditorStyles(), ReferenceStyles(text)) << text;
  }
  // Replaces length bytes at position by text, as a user's edit does.
  void Edit(long position, long length, std::string_view text) {
    memo->Send(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(position), position + length);
    memo->SendScintilla(Sci::SCI_REPLACETARGET, text.size(), text.data());
  }
  long Find(std::string_view needle, std::size_t from = 0) const {
    const std::size_t at = Text().find(needle, from);
    EXPECT_NE(at, std::string::npos) << needle;
    return static_cast<long>(at);
  }
};

TEST_F(Highlighting, EveryStyleHasTheColourAndFontStyleOfItsCategoryOnNavy) {
  struct Look {
    PascalToken token;
    QColor colour;
    bool bold;
    bool italic;
  };
  const QColor lime(0, 255, 0);
  const QColor yellow(255, 255, 0);
  const QColor fuchsia(255, 0, 255);
  const QColor buttonShadow = QGuiApplication::palette().color(QPalette::Active, QPalette::Dark);
  const Look looks[] = {
      {PascalToken::Space, lime, false, false},
      {PascalToken::Comment, buttonShadow, false, true},
      {PascalToken::Directive, yellow, false, true},
      {PascalToken::Key, QColor(255, 255, 255), true, false},
      {PascalToken::Identifier, yellow, false, false},
      {PascalToken::Number, fuchsia, false, false},
      {PascalToken::Float, fuchsia, false, false},
      {PascalToken::Hex, fuchsia, false, false},
      {PascalToken::String, lime, false, false},
      {PascalToken::Char, lime, false, false},
      {PascalToken::Symbol, lime, false, false},
      {PascalToken::Assembler, QColor(255, 0, 0), false, false},
  };
  const QColor navy(0, 0, 128);
  for (const Look& look : looks) {
    const auto style = static_cast<unsigned long>(look.token);
    SCOPED_TRACE(style);
    EXPECT_EQ(Bgr(memo->Send(Sci::SCI_STYLEGETFORE, style)).rgb(), look.colour.rgb());
    EXPECT_EQ(Bgr(memo->Send(Sci::SCI_STYLEGETBACK, style)).rgb(), navy.rgb());
    // The editor keeps Qt's font weights, negated.
    EXPECT_EQ(std::abs(memo->Send(Sci::SCI_STYLEGETWEIGHT, style)) >= QFont::DemiBold, look.bold);
    EXPECT_EQ(memo->Send(Sci::SCI_STYLEGETITALIC, style) != 0, look.italic);
    char family[64] = {};
    memo->SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<uintptr_t>(style), family);
    // The component sees only the name: it must be of a family the system has.
    EXPECT_EQ(QString::fromLatin1(family), memo->TextFont().family());
  }
  EXPECT_EQ(Bgr(memo->Send(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT)).rgb(), navy.rgb());
}

TEST_F(Highlighting, AVyxFileShowsKeyWordsValuesAndSymbolsInTheirColours) {
  SetText(
      "export Sound_1 is TSoundDescriptor\n"
      "(\n"
      "    DescriptorId = GUID:{e6984080-bab1-\n"
      "        2a02}\n"
      "    // keep in sync\n"
      "    Key = 'Sfx_Shot_Far'\n"
      "    Volume = 4250 * 0.3 + -1.0\n"
      "    Loop = True\n"
      "    Other = False\n"
      "    Fallback = nil\n"
      "    Name = 'caf\xC3\xA9' + caf\xC3\xA9\n"  // café
      ")");
  PaintNow();
  struct Expected {
    const char* text;
    std::size_t skip;  // bytes into text where the token starts
    PascalToken token;
  };
  const Expected expected[] = {
      {"export", 0, PascalToken::Key},
      {" is ", 1, PascalToken::Key},
      {"nil", 0, PascalToken::Key},
      {"True", 0, PascalToken::Identifier},
      {"False", 0, PascalToken::Identifier},
      {"DescriptorId", 0, PascalToken::Identifier},
      {"{e698", 0, PascalToken::Comment},
      {"2a02}", 0, PascalToken::Comment},  // the brace comment goes on across the line break
      {"2a02}", 4, PascalToken::Comment},
      {"// keep", 0, PascalToken::Comment},
      {"'Sfx", 0, PascalToken::String},
      {"4250", 0, PascalToken::Number},
      {"0.3", 0, PascalToken::Float},
      {"-1.0", 0, PascalToken::Symbol},
      {"-1.0", 1, PascalToken::Float},
      {"'caf", 4, PascalToken::String},   // é inside a string
      {"+ caf", 5, PascalToken::Symbol},  // é outside one
      {"+ caf", 6, PascalToken::Symbol},  // both of its bytes
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    const long at = Find(e.text) + static_cast<long>(e.skip);
    EXPECT_EQ(memo->Send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)),
              static_cast<long>(e.token));
  }
}

TEST_F(Highlighting, OfAVeryLongLineOnlyTheStartIsColouredAndTheRestIsHidden) {
  const auto limit = static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes);
  // The two bytes of "é" straddle the limit: the coloured part ends before the character.
  const std::string start = "x := 1; " + std::string(limit - 9, ' ');
  const std::string longLine = start + "\xC3\xA9" + std::string(100, 'a');
  const std::string shortLine = "y := 2;";
  SetText("begin\n" + longLine + "\n" + shortLine);
  StyleAll();

  const long lineStart = LineStart(1);
  std::vector<std::uint8_t> expected = ReferenceStyles(start);
  expected.resize(longLine.size(), static_cast<std::uint8_t>(TUSynPasSyn::kHiddenStyle));
  EXPECT_EQ(EditorStyles(lineStart, lineStart + static_cast<long>(longLine.size())), expected);
  EXPECT_EQ(EditorStyles(LineStart(2)), ReferenceStyles(shortLine));
  EXPECT_EQ(memo->Send(Sci::SCI_STYLEGETVISIBLE, TUSynPasSyn::kHiddenStyle), 0);
  EXPECT_NE(memo->Send(Sci::SCI_STYLEGETVISIBLE, static_cast<unsigned long>(PascalToken::Key)), 0);
}

TEST_F(Highlighting, AnOpenedCommentRunsOnUntilItIsClosedAndAClosingOneEndsItAgain) {
  SetText("a := 1;\nb := 2;\nc := 3;\nd := 4;\ne := 5;\nf := 6;");
  PaintNow();
  Edit(LineStart(1), 0, "{");
  PaintNow();
  const std::string text = Text();
  for (long position = LineStart(1); position <= LineStart(5); ++position) {
    if (text[static_cast<std::size_t>(position)] != '\n') {
      EXPECT_EQ(memo->Send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position)),
                static_cast<long>(PascalToken::Comment))
          << position;
    }
  }
  ExpectStyledLikeAWholeScan();
  Edit(LineStart(3) + 2, 0, "}");
  PaintNow();
  ExpectStyledLikeAWholeScan();
  memo->undo();
  PaintNow();
  ExpectStyledLikeAWholeScan();
  memo->undo();
  PaintNow();
  ExpectStyledLikeAWholeScan();
}

// A line split in two: the second half ends where the whole line ended, and the line after it
// must be compared with that, not with whatever state the new line was given.
TEST_F(Highlighting, SplittingALineRestylesTheLinesAfterItWhereTheirStartChanged) {
  SetText("x\n{ abc\ndef }\nghi\njkl");
  PaintNow();
  Edit(Find("c\n"), 0, "}\n");
  PaintNow();
  ExpectStyledLikeAWholeScan();
  Edit(Find("\ndef"), 1, "");  // and joined again
  PaintNow();
  ExpectStyledLikeAWholeScan();
  Edit(LineStart(2), 0, "(*\n*)\n{\n");  // whole lines put before a line
  PaintNow();
  ExpectStyledLikeAWholeScan();
}

TEST_F(Highlighting, AnEditThatKeepsTheLineEndStateRescansOnlyThatLine) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += "    Value = 'text' { note } 12.5\n";
  }
  SetText(text);
  StyleAll();
  const long length = memo->Send(Sci::SCI_GETLENGTH);
  ASSERT_EQ(EndStyled(), length);

  Edit(LineStart(1) + 4, 0, "Other");
  StyleTo(LineStart(3));
  // All of the text is known to be styled again, after one line was scanned.
  EXPECT_EQ(EndStyled(), memo->Send(Sci::SCI_GETLENGTH));
  ExpectStyledLikeAWholeScan();

  Edit(LineStart(1) + 4, 0, "(*");  // never closed: the rest of the text turns into comment
  StyleTo(LineStart(3));
  EXPECT_LT(EndStyled(), LineStart(10));
  ExpectStyledLikeAWholeScan();
}

TEST_F(Highlighting, StylesClearedFromOutsideAreStyledAgainFromTheStart) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text += "x := 'a'; { b } 1.5\n";
  }
  SetText(text);
  StyleAll();
  memo->Send(Sci::SCI_CLEARDOCUMENTSTYLE);
  memo->recolor();  // asks for the whole text to be styled again
  ExpectStyledLikeAWholeScan();
}

// Random edits of comment openers, closers, line breaks and plain text, with the editor asking
// for styles up to random places in between, as painting and background styling do.
TEST_F(Highlighting, StylesAfterAnyRunOfEditsEqualAScanFromTheStart) {
  SetText("begin\n  { one }\n  (* two *)\n  x := 'three';\n  asm mov eax, 1 end;\nend.\n");
  const std::string_view pieces[] = {"{",  "}",    "(*",  "*)", "\n",    "\n\n", "abc", "'",
                                     "//", "asm ", "end", " ",  "{$R+}", "x\ny", "}\n{"};
  std::mt19937 random(20240611);
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    const long length = memo->Send(Sci::SCI_GETLENGTH);
    const long position = std::uniform_int_distribution<long>(0, length)(random);
    if (random() % 3 == 0 && position < length) {
      const long count =
          std::uniform_int_distribution<long>(1, std::min(12L, length - position))(random);
      Edit(position, count, "");
    } else {
      Edit(position, 0, pieces[random() % std::size(pieces)]);
    }
    if (random() % 2 == 0) {
      StyleTo(std::uniform_int_distribution<long>(0, memo->Send(Sci::SCI_GETLENGTH))(random));
    }
    if (step % 10 == 9) {
      ExpectStyledLikeAWholeScan();
      if (HasFatalFailure()) {
        return;
      }
    }
  }
}

}  // namespace
}  // namespace vyx::testing
