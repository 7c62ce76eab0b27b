#pragma once

// How every line document must behave, wherever its lines live. A test program instantiates
// this suite with a fixture type that provides:
//   LineDocument& Document();
//   std::vector<std::string>& Notices();  // "begin" and "end" for each batch notice, in order
//   static std::u16string Held(std::u16string_view put);  // what a line put with this text reads
//                                                          // back as, where the storage can't
//                                                          // hold every text (an editor buffer)

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Exception.h"
#include "LineDocument.h"
#include "ScratchFolder.h"
#include "SubstringSearch.h"
#include "Utf8.h"

namespace vyx::testing {

template <typename Fixture>
class LineDocumentBehaviour : public ::testing::Test {
 protected:
  LineDocument& Document() { return fixture_.Document(); }
  std::vector<std::string>& Notices() { return fixture_.Notices(); }

  void Fill(std::initializer_list<std::u16string> lines) {
    for (const std::u16string& line : lines) {
      Document().Put(Document().Count(), line);
    }
    Notices().clear();
  }

  static std::vector<std::u16string> Held(const std::vector<std::u16string>& put) {
    std::vector<std::u16string> held;
    for (const std::u16string& text : put) {
      held.push_back(Fixture::Held(text));
    }
    return held;
  }

  // Whether a put line break stays inside its line (an editor's buffer splits lines there).
  static bool HoldsLineBreaks() { return Fixture::Held(u"\n") == u"\n"; }

  std::vector<std::u16string> Lines() {
    std::vector<std::u16string> lines;
    for (int i = 0; i < Document().Count(); ++i) {
      lines.push_back(Document().Get(i));
    }
    return lines;
  }

  std::vector<std::u16string> LoadBytes(std::string_view bytes) {
    WriteBytes(folder_ / "in.vyx", bytes);
    Document().LoadFromFile(folder_ / "in.vyx");
    return Lines();
  }

  std::string SavedBytes() {
    Document().SaveToFile(folder_ / "out.vyx");
    return ReadBytes(folder_ / "out.vyx");
  }

  Fixture fixture_;
  ScratchFolder folder_;
};

TYPED_TEST_SUITE_P(LineDocumentBehaviour);

using Lines = std::vector<std::u16string>;

TYPED_TEST_P(LineDocumentBehaviour, GetOutsideTheLinesGivesEmptyText) {
  this->Fill({u"a", u"b"});
  EXPECT_EQ(this->Document().Get(-1), u"");
  EXPECT_EQ(this->Document().Get(2), u"");
  EXPECT_EQ(this->Document().Get(1), u"b");
}

TYPED_TEST_P(LineDocumentBehaviour, PutReplacesOrAppendsAndRejectsOtherIndexes) {
  LineDocument& document = this->Document();
  document.Put(0, u"first");  // index = count appends, also on an empty document
  document.Put(1, u"second");
  document.Put(0, u"replaced");
  EXPECT_EQ(this->Lines(), (Lines{u"replaced", u"second"}));

  for (int index : {3, -1}) {
    try {
      document.Put(index, u"x");
      FAIL() << "no failure for index " << index;
    } catch (const ESynEditStringList& failure) {
      EXPECT_EQ(failure.Message(), "Invalid stringlist index " + std::to_string(index));
    }
  }
  EXPECT_EQ(this->Lines(), (Lines{u"replaced", u"second"}));
}

TYPED_TEST_P(LineDocumentBehaviour, PutStoresTextUnchanged) {
  const Lines texts = {
      u"two\r\nlines",           // not split
      u"  trailing blanks\t  ",  // not trimmed
      std::u16string(u"nul\0in", 6),
      u"\xD83D\xDE00 pair and lone \xD800 and \xDC00",
      u"\xFEFF\x2029\x0085\x000C",
      u"",
  };
  for (const std::u16string& text : texts) {
    this->Document().Put(this->Document().Count(), text);
  }
  EXPECT_EQ(this->Lines(), this->Held(texts));
}

// A change given with the line's text is the same as a put of the spliced line, wherever the
// change lies among characters of one to four bytes, and whatever it holds.
TYPED_TEST_P(LineDocumentBehaviour, PutChangeEqualsAPutOfTheSplicedLine) {
  struct Case {
    std::u16string line;
    LineChange change;
  };
  const std::u16string mixed = u"\u00E9\u20AC Range = ((550) * Metre) \U0001F600 end";
  const Case cases[] = {
      {mixed, {13, 3, u"605.0"}},               // longer, after multi-byte characters
      {mixed, {13, 3, u"6"}},                   // shorter
      {mixed, {0, 2, u"\u00C4"}},               // at the start, multi-byte both ways
      {mixed, {27, 2, u"x"}},                   // a four-byte character taken out
      {mixed, {29, 1, u"y"}},                   // beside it
      {mixed, {30, 5, u"\U0001F601!"}},         // to the end, a four-byte one put in
      {mixed, {100, 5, u"past the end"}},       // a start past the end appends
      {mixed, {3, 0, u""}},                     // nothing: the line stays as it was
      {u"\u2028 \uFFFD x", {2, 1, u"\u00E9"}},  // characters of three bytes before it
      {u"plain", {1, 2, u"\xD800"}},            // a lone surrogate put in
  };
  LineDocument& document = this->Document();
  this->Fill({u"first", u"", u"last"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.change.start) + " " +
                 ::testing::PrintToString(c.change.removed));
    document.Put(1, c.line);
    const std::u16string now = document.Get(1);
    document.PutChange(1, now, c.change);
    EXPECT_EQ(this->Lines(), (Lines{u"first", TypeParam::Held(Spliced(now, c.change)), u"last"}));
  }
}

TYPED_TEST_P(LineDocumentBehaviour, ManyPutsOfChangingLengthsKeepEveryLine) {
  // Lines grow, shrink and are put again many times: whatever the storage does underneath,
  // each line reads back as last put, and no other line moves.
  LineDocument& document = this->Document();
  Lines model;
  for (int i = 0; i < 200; ++i) {
    model.push_back(u"line " + std::u16string(static_cast<std::size_t>(i % 7), u'x'));
    document.Put(i, model.back());
  }
  std::uint32_t random = 12345;
  for (int round = 0; round < 20000; ++round) {
    random = random * 1103515245 + 12345;
    const int index = static_cast<int>((random >> 8) % model.size());
    const std::size_t length = (random >> 20) % 300;
    model[static_cast<std::size_t>(index)] =
        std::u16string(length, static_cast<char16_t>(u'a' + round % 26)) + u"é";
    document.Put(index, model[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(this->Lines(), model);
}

TYPED_TEST_P(LineDocumentBehaviour, ClearRemovesAllLinesAndIsSilentWhenEmpty) {
  this->Fill({u"a", u"b"});
  this->Document().Clear();
  EXPECT_EQ(this->Document().Count(), 0);
  EXPECT_EQ(this->Notices(), (std::vector<std::string>{"begin", "end"}));

  this->Notices().clear();
  this->Document().Clear();
  EXPECT_TRUE(this->Notices().empty());
}

TYPED_TEST_P(LineDocumentBehaviour, BracketsNestAndOnlyTheOutermostNotifies) {
  LineDocument& document = this->Document();
  document.BeginUpdate();
  document.BeginUpdate();
  document.Put(0, u"a");
  EXPECT_EQ(document.Get(0), u"a");  // changes take effect inside the bracket
  document.EndUpdate();
  EXPECT_EQ(this->Notices(), (std::vector<std::string>{"begin"}));
  document.EndUpdate();
  EXPECT_EQ(this->Notices(), (std::vector<std::string>{"begin", "end"}));

  // Outside a bracket each put is a batch of its own; a stray EndUpdate changes nothing.
  this->Notices().clear();
  document.Put(0, u"b");
  document.Put(1, u"c");
  document.EndUpdate();
  EXPECT_EQ(this->Notices(), (std::vector<std::string>{"begin", "end", "begin", "end"}));
  this->Notices().clear();
  document.BeginUpdate();
  EXPECT_EQ(this->Notices(), (std::vector<std::string>{"begin"}));
  document.EndUpdate();
}

TYPED_TEST_P(LineDocumentBehaviour, LoadSplitsLinesByTheLineBreakRule) {
  struct Case {
    const char* bytes;  // after an optional byte-order mark
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {u"a"}},
      {"a\r\n", {u"a", u""}},
      {"a\nb\n", {u"a", u"b", u""}},
      {"a\rb", {u"a", u"b"}},
      {"a\n\rb", {u"a", u"", u"b"}},
      {"a\r\r\nb", {u"a", u"", u"b"}},
      {"a\xE2\x80\xA8\r\nb", {u"a", u"b"}},             // U+2028 LINE SEPARATOR with CR LF
      {"a\xE2\x80\xA8\xE2\x80\xA8", {u"a", u"", u""}},  // two separators
      {"\r\n", {u"", u""}},
      {"a\r\n\r\n", {u"a", u"", u""}},
      // U+2029, U+0085, vertical tab and form feed are ordinary characters
      {"a\xE2\x80\xA9"
       "b\xC2\x85"
       "c\x0B"
       "d\x0C",
       {u"a\x2029"
        u"b\x0085"
        u"c\x000B"
        u"d\x000C"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(this->LoadBytes(c.bytes), c.lines) << "bytes: " << c.bytes;
    EXPECT_EQ(this->LoadBytes(std::string("\xEF\xBB\xBF") + c.bytes), c.lines)
        << "with mark: " << c.bytes;
  }
}

TYPED_TEST_P(LineDocumentBehaviour, LoadTakesTheMarkOnceAndKeepsEveryCharacter) {
  // A second mark is the character U+FEFF; NUL, é (C3 A9) and U+1F600 survive as they are.
  EXPECT_EQ(this->LoadBytes("\xEF\xBB\xBF\xEF\xBB\xBF"
                            "a"),
            (Lines{u"\xFEFF"
                   u"a"}));
  EXPECT_EQ(this->SavedBytes(),
            "\xEF\xBB\xBF\xEF\xBB\xBF"
            "a");

  const std::string text("x\0y \xC3\xA9 \xF0\x9F\x98\x80", 11);
  EXPECT_EQ(this->LoadBytes(text), (Lines{std::u16string(u"x\0y \x00E9 \xD83D\xDE00", 8)}));
  EXPECT_EQ(this->SavedBytes(), "\xEF\xBB\xBF" + text);
}

TYPED_TEST_P(LineDocumentBehaviour, LoadIsOneBatch) {
  this->Fill({u"old"});
  this->LoadBytes("a\r\nb");
  EXPECT_EQ(this->Notices(), (std::vector<std::string>{"begin", "end"}));
}

TYPED_TEST_P(LineDocumentBehaviour, FailedLoadKeepsEveryLine) {
  this->Fill({u"keep", u"these"});
  // A UTF-16 file, and é in an 8-bit code page at the start, in a long line and at the end.
  for (const char* bytes : {"\xFF\xFE"
                            "a\0",
                            "\xE9t\xE9", "abcdefghijklmnop\xE9qrstuvwxyz", "ab\r\ncd\xE9"}) {
    EXPECT_THROW(this->LoadBytes(bytes), EEncodingError);
    EXPECT_EQ(this->Lines(), (Lines{u"keep", u"these"}));
  }
  // The bracket was opened for the load, and closed again.
  EXPECT_EQ(this->Notices().size() % 2, 0u);
  EXPECT_EQ(this->Notices().back(), "end");

  this->Notices().clear();
  EXPECT_THROW(this->Document().LoadFromFile(this->folder_ / "missing.vyx"), EFOpenError);
  EXPECT_EQ(this->Lines(), (Lines{u"keep", u"these"}));
  EXPECT_TRUE(this->Notices().empty());
}

TYPED_TEST_P(LineDocumentBehaviour, SaveWritesMarkAndCrLfBetweenLines) {
  struct Case {
    Lines lines;
    std::string bytes;
  };
  const Case cases[] = {
      {{}, "\xEF\xBB\xBF"},
      {{u""}, "\xEF\xBB\xBF"},
      {{u"a"},
       "\xEF\xBB\xBF"
       "a"},
      {{u"a", u"b", u""},
       "\xEF\xBB\xBF"
       "a\r\nb\r\n"},
      {{u"one\r\ntwo"},
       "\xEF\xBB\xBF"
       "one\r\ntwo"},  // a put line break is kept
      {{u"lone \xD800!", u"\xDFFF"},
       "\xEF\xBB\xBF"
       "lone \xEF\xBF\xBD!\r\n\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    if (c.lines.size() == 1 && c.lines[0].find(u'\n') != std::u16string::npos &&
        !this->HoldsLineBreaks()) {
      continue;
    }
    this->Document().Clear();
    for (const std::u16string& line : c.lines) {
      this->Document().Put(this->Document().Count(), line);
    }
    EXPECT_EQ(this->SavedBytes(), c.bytes);
    EXPECT_EQ(this->Lines(), this->Held(c.lines));  // saving changes nothing
  }
}

TYPED_TEST_P(LineDocumentBehaviour, LoadAndSaveRoundTrips) {
  // Other breaks come back as CR LF; the written form comes back byte for byte.
  this->LoadBytes("a\nb\n");
  EXPECT_EQ(this->SavedBytes(),
            "\xEF\xBB\xBF"
            "a\r\nb\r\n");
  const std::string written =
      "\xEF\xBB\xBF"
      "a\r\nb\r\n\r\n";
  this->LoadBytes(written);
  EXPECT_EQ(this->SavedBytes(), written);
}

// The lines from `from` on, by an independent rule: the first whose UTF-8 holds the text.
inline int FirstLineHolding(const LineDocument& document, int from, std::string_view text) {
  for (int index = from; index < document.Count(); ++index) {
    std::string bytes;
    AppendUtf8(document.Get(index), bytes);
    if (bytes.find(text) != std::string::npos) {
      return index;
    }
  }
  return document.Count();
}

inline void ExpectFindLineAsLineByLine(const LineDocument& document) {
  const std::string texts[] = {"alpha", "alp",   "beta", "a\r\ng",   "ha\r\nb",
                               "a b",   "soup",  "tail", "x",        "y",
                               "\n",    "p\r\n", "t",    "\xC3\xA9", "alpha beta"};
  const int count = document.Count();
  for (const std::string& text : texts) {
    const SubstringSearch search(text);
    for (int from = 0; from <= count; ++from) {
      SCOPED_TRACE(text + " from " + std::to_string(from));
      const int expected = FirstLineHolding(document, from, text);
      EXPECT_EQ(document.FindLine(from, count, search), expected);
      // A search that stops early finds nothing past its end.
      EXPECT_EQ(document.FindLine(from, from + 1, search),
                expected == from ? from : std::min(from + 1, count));
    }
  }
}

TYPED_TEST_P(LineDocumentBehaviour, FindLineFindsTextsInsideOneLineOnly) {
  this->LoadBytes(
      "alpha beta\r\ngamma\nbeta alpha\r\n\r\nalph\xC3\xA9"
      "bet soup\ntail");
  // Lines put shorter keep their place; what they held before must not be found.
  this->Document().Put(0, u"alp");
  this->Document().Put(5, u"t");
  ExpectFindLineAsLineByLine(this->Document());
  // Lines put longer, and one that holds a line break where the storage keeps it.
  this->Document().Put(2, u"beta alpha and more");
  this->Document().Put(3, this->HoldsLineBreaks() ? u"x\r\ny" : u"x y");
  ExpectFindLineAsLineByLine(this->Document());
}

TYPED_TEST_P(LineDocumentBehaviour, FindsAndSavesManyMegabytesExactly) {
  // Long enough that the storage hands the lines out in several pieces.
  std::string file = "\xEF\xBB\xBF";
  const int count = 300'000;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      file += "\r\n";
    }
    file += i % 99'991 == 7 ? "    marked line " : "    Field = ((500) * Metre) ";
    file += std::to_string(i);
  }
  this->LoadBytes(file);
  const SubstringSearch search("marked");
  std::vector<int> found;
  for (int from = 0; (from = this->Document().FindLine(from, count, search)) < count; ++from) {
    found.push_back(from);
  }
  EXPECT_EQ(found, (std::vector<int>{7, 99'998, 199'989, 299'980}));
  EXPECT_TRUE(this->SavedBytes() == file);
}

REGISTER_TYPED_TEST_SUITE_P(
    LineDocumentBehaviour, GetOutsideTheLinesGivesEmptyText,
    PutReplacesOrAppendsAndRejectsOtherIndexes, PutStoresTextUnchanged,
    PutChangeEqualsAPutOfTheSplicedLine, ManyPutsOfChangingLengthsKeepEveryLine,
    ClearRemovesAllLinesAndIsSilentWhenEmpty, BracketsNestAndOnlyTheOutermostNotifies,
    LoadSplitsLinesByTheLineBreakRule, LoadTakesTheMarkOnceAndKeepsEveryCharacter, LoadIsOneBatch,
    FailedLoadKeepsEveryLine, SaveWritesMarkAndCrLfBetweenLines, LoadAndSaveRoundTrips,
    FindLineFindsTextsInsideOneLineOnly, FindsAndSavesManyMegabytesExactly);

}  // namespace vyx::testing
