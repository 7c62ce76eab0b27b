/*
 * Tests the Pascal tokenizer through its two entry points, TokenizeLine, which returns tokens, and
 * StyleLine, which writes one kind per byte. Tables of lines and expected tokens go through
 * ExpectLines or ExpectEachLineAlone to TokenizeChecked, which runs both entry points on a line
 * and compares them. A PascalState passes from each line to the next and carries what is still
 * open, so rows of a multi-line test depend on their order. The last tests replace the tables with
 * random lines and with generated VYX text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "PascalTokenizer.h"
#include "VyxGenerator.h"

namespace vyx {

// Readable failure messages: kind names, and bytes outside printable ASCII as \xNN.
void PrintTo(PascalToken kind, std::ostream* out) {
  // The kind's number is the index into this array, so a name is right only while it stands at its
  // enumerator's position. A number past the end prints as "?".
  static constexpr const char* kNames[] = {"Space",      "Comment", "Directive", "Key",
                                           "Identifier", "Number",  "Float",     "Hex",
                                           "String",     "Char",    "Symbol",    "Assembler"};
  const auto index = static_cast<std::size_t>(kind);
  *out << (index < std::size(kNames) ? kNames[index] : "?");
}

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in vyx and not in
// the unnamed namespace below, where failures would no longer print through them.
void PrintTo(const PascalTokenText& token, std::ostream* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  PrintTo(token.kind, out);
  *out << " \"";
  for (const char c : token.text) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and give a negative
    // index into kHex. As unsigned it splits into 0xC and 0x3 and prints as \xC3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      *out << c;
    } else {
      *out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
    }
  }
  *out << '"';
}

namespace testing {
namespace {

using namespace std::string_view_literals;

// Builds an expected token. The short helpers below fix the kind, so that a row reads in the order
// of its line.
PascalTokenText Token(PascalToken kind, std::string_view text) {
  return {kind, std::string(text)};
}
PascalTokenText Sp(std::string_view text) {
  return Token(PascalToken::Space, text);
}
PascalTokenText Cmt(std::string_view text) {
  return Token(PascalToken::Comment, text);
}
PascalTokenText Dir(std::string_view text) {
  return Token(PascalToken::Directive, text);
}
PascalTokenText Key(std::string_view text) {
  return Token(PascalToken::Key, text);
}
PascalTokenText Id(std::string_view text) {
  return Token(PascalToken::Identifier, text);
}
PascalTokenText Num(std::string_view text) {
  return Token(PascalToken::Number, text);
}
PascalTokenText Flt(std::string_view text) {
  return Token(PascalToken::Float, text);
}
PascalTokenText Hex(std::string_view text) {
  return Token(PascalToken::Hex, text);
}
PascalTokenText Str(std::string_view text) {
  return Token(PascalToken::String, text);
}
PascalTokenText Chr(std::string_view text) {
  return Token(PascalToken::Char, text);
}
PascalTokenText Sym(std::string_view text) {
  return Token(PascalToken::Symbol, text);
}
PascalTokenText Asm(std::string_view text) {
  return Token(PascalToken::Assembler, text);
}

using Tokens = std::vector<PascalTokenText>;

struct Row {
  std::string_view line;
  Tokens tokens;
};

// Tokenizes the line both ways and checks that they agree: the tokens cover the line without gap
// or overlap, none is empty, and StyleLine gives each byte the kind of its token and ends in the
// same state. Returns the tokens and leaves the end state in state.
Tokens TokenizeChecked(std::string_view line, PascalState& state) {
  // TokenizeLine overwrites state with the end state, so the start state is copied first for
  // StyleLine to begin from the same point.
  PascalState styleState = state;
  Tokens tokens = TokenizeLine(line, state);

  // The filler 0xEE (238) lies far beyond the twelve kinds named above, so a byte that StyleLine
  // leaves unwritten fails the comparison with its token's kind.
  std::vector<std::uint8_t> styles(line.size(), 0xEE);
  styleState = StyleLine(line, styleState, styles);
  EXPECT_EQ(styleState, state);

  // Offset is where the next token must begin. For "7." it goes 0, 1, 2: "7" is compared at 0 and
  // "." at 1. A gap or overlap makes the text at offset differ, and text missing at the end shows
  // in the final comparison with the line's size.
  std::size_t offset = 0;
  for (const PascalTokenText& token : tokens) {
    EXPECT_FALSE(token.text.empty());
    EXPECT_EQ(line.substr(offset, token.text.size()), token.text);
    for (std::size_t i = 0; i < token.text.size() && offset + i < styles.size(); ++i) {
      EXPECT_EQ(styles[offset + i], static_cast<std::uint8_t>(token.kind)) << "byte " << offset + i;
    }
    offset += token.text.size();
  }
  EXPECT_EQ(offset, line.size());
  return tokens;
}

// Carries one state through all rows, beginning with nothing open. The last row must return it to
// 0, so a table has to close each comment, asm block or declaration it opens.
void ExpectLines(const std::vector<Row>& rows) {
  PascalState state = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.line));
    EXPECT_EQ(TokenizeChecked(row.line, state), row.tokens);
  }
  EXPECT_EQ(state, PascalState{0}) << "the last line leaves something open";
}

// Gives each row a fresh state of 0 and expects 0 again at its end, so a row cannot affect the
// next one and must be complete in itself.
void ExpectEachLineAlone(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    ExpectLines({row});
  }
}

// Key words count only in lower case, so "IS" and "String" are identifiers here. A GUID in braces
// has the form of a Pascal comment and is expected as one.
TEST(PascalTokenizer, VyxLines) {
  ExpectEachLineAlone({
      {"export Foo is TAmmunitionDescriptor",
       {Key("export"), Sp(" "), Id("Foo"), Sp(" "), Key("is"), Sp(" "),
        Id("TAmmunitionDescriptor")}},
      {"    Parent = nil", {Sp("    "), Id("Parent"), Sp(" "), Sym("="), Sp(" "), Key("nil")}},
      {"Fire = True or False",
       {Id("Fire"), Sp(" "), Sym("="), Sp(" "), Id("True"), Sp(" "), Key("or"), Sp(" "),
        Id("False")}},
      {"Export IS Nil String",
       {Id("Export"), Sp(" "), Id("IS"), Sp(" "), Id("Nil"), Sp(" "), Id("String")}},
      {"Id = GUID:{7e4990ab-1c4b}",
       {Id("Id"), Sp(" "), Sym("="), Sp(" "), Id("GUID"), Sym(":"), Cmt("{7e4990ab-1c4b}")}},
      {"Range = ((500) * Metre)",
       {Id("Range"), Sp(" "), Sym("="), Sp(" "), Sym("("), Sym("("), Num("500"), Sym(")"), Sp(" "),
        Sym("*"), Sp(" "), Id("Metre"), Sym(")")}},
      {"Tags = [ 'Ammo', 'HE' ]",
       {Id("Tags"), Sp(" "), Sym("="), Sp(" "), Sym("["), Sp(" "), Str("'Ammo'"), Sym(","), Sp(" "),
        Str("'HE'"), Sp(" "), Sym("]")}},
      {"Behaviour = EGameplayBehaviour/Shoot",
       {Id("Behaviour"), Sp(" "), Sym("="), Sp(" "), Id("EGameplayBehaviour"), Sym("/"),
        Id("Shoot")}},
      {"// Munition f\xC3\xBCr MP", {Cmt("// Munition f\xC3\xBCr MP")}},  // ü
      {"x = 1 // kick", {Id("x"), Sp(" "), Sym("="), Sp(" "), Num("1"), Sp(" "), Cmt("// kick")}},
      {"Recul = -1.0", {Id("Recul"), Sp(" "), Sym("="), Sp(" "), Sym("-"), Flt("1.0")}},
      {"Caliber = '7.62mm'", {Id("Caliber"), Sp(" "), Sym("="), Sp(" "), Str("'7.62mm'")}},
  });
}

// Comments do not nest: in "{ (* }*)" the first "}" closes the comment and "*)" is left as two
// symbols. A directive needs the "$" directly after the brace, so "{ $R+}" is a plain comment.
TEST(PascalTokenizer, CommentsAndDirectivesOnOneLine) {
  ExpectEachLineAlone({
      {"{1234-ABCD}", {Cmt("{1234-ABCD}")}},
      {"{}x", {Cmt("{}"), Id("x")}},
      {"{ (* }*)", {Cmt("{ (* }"), Sym("*"), Sym(")")}},
      {"(* a } b *) c", {Cmt("(* a } b *)"), Sp(" "), Id("c")}},
      {"(**)", {Cmt("(**)")}},
      {"(* a **) b", {Cmt("(* a **)"), Sp(" "), Id("b")}},
      {"( *", {Sym("("), Sp(" "), Sym("*")}},
      {"{$R+} x", {Dir("{$R+}"), Sp(" "), Id("x")}},
      {"{$}", {Dir("{$}")}},
      {"{ $R+}", {Cmt("{ $R+}")}},
      {"// text", {Cmt("// text")}},
      {"//", {Cmt("//")}},
      {"a/ /b", {Id("a"), Sym("/"), Sp(" "), Sym("/"), Id("b")}},
      {"'//' {x}", {Str("'//'"), Sp(" "), Cmt("{x}")}},
  });
}

// A dot or an "e" belongs to the number only if digits follow, with a sign allowed after the "e".
// So "1..5" gives 1, "..", 5 instead of a float, and "3e+" falls back to the number 3, the
// identifier e and the symbol "+". A leading sign is a symbol of its own.
TEST(PascalTokenizer, Numbers) {
  ExpectEachLineAlone({
      {"4250", {Num("4250")}},
      {"0.3", {Flt("0.3")}},
      {"1e5", {Flt("1e5")}},
      {"1.5E-3", {Flt("1.5E-3")}},
      {"2E+8", {Flt("2E+8")}},
      {"1..5", {Num("1"), Sym(".."), Num("5")}},
      {"1.x", {Num("1"), Sym("."), Id("x")}},
      {"7.", {Num("7"), Sym(".")}},
      {"3e", {Num("3"), Id("e")}},
      {"3e+", {Num("3"), Id("e"), Sym("+")}},
      {"3e-x", {Num("3"), Id("e"), Sym("-"), Id("x")}},
      {"1.5e", {Flt("1.5"), Id("e")}},
      {"2.5.1", {Flt("2.5"), Sym("."), Num("1")}},
      {"12mm", {Num("12"), Id("mm")}},
      {".5", {Sym("."), Num("5")}},
      {"-1.0", {Sym("-"), Flt("1.0")}},
      {"$FF", {Hex("$FF")}},
      {"$1aG", {Hex("$1a"), Id("G")}},
      {"$", {Hex("$")}},
      {"#13#10", {Chr("#13"), Chr("#10")}},
      {"#$0D", {Chr("#$0D")}},
      {"#9'x'", {Chr("#9"), Str("'x'")}},
      {"#", {Chr("#")}},
  });
}

// A doubled quote stays inside the string. In "x 'a''" the last two quotes are such a pair, so the
// string is still unclosed and runs to the line's end. It does not carry over: the state must be 0
// there.
TEST(PascalTokenizer, Strings) {
  ExpectEachLineAlone({
      {"'it''s'", {Str("'it''s'")}},
      {"''", {Str("''")}},
      {"''''", {Str("''''")}},
      {"'a' + 'b'", {Str("'a'"), Sp(" "), Sym("+"), Sp(" "), Str("'b'")}},
      {"'unclosed { text", {Str("'unclosed { text")}},
      {"x 'a''", {Id("x"), Sp(" "), Str("'a''")}},
      {"'", {Str("'")}},
      {"'\xC3\xA9t\xC3\xA9'", {Str("'\xC3\xA9t\xC3\xA9'")}},  // été
  });
}

// Two-character symbols are taken from left to right: in "<<>>=" the first "<" finds no partner,
// then "<>" and ">=" match. Control bytes join the blanks around them in one Space token. The sv
// suffix keeps the NUL byte, at which a view made from a plain literal would end.
TEST(PascalTokenizer, SymbolsAndSpaces) {
  ExpectEachLineAlone({
      {":= <= >= <> ..",
       {Sym(":="), Sp(" "), Sym("<="), Sp(" "), Sym(">="), Sp(" "), Sym("<>"), Sp(" "), Sym("..")}},
      {"x:=(y)", {Id("x"), Sym(":="), Sym("("), Id("y"), Sym(")")}},
      {"<<>>=", {Sym("<"), Sym("<>"), Sym(">=")}},
      {"...", {Sym(".."), Sym(".")}},
      {"\"~@^&", {Sym("\""), Sym("~"), Sym("@"), Sym("^"), Sym("&")}},
      {"\t x\t", {Sp("\t "), Id("x"), Sp("\t")}},
      {"a\0b"sv, {Id("a"), Sp("\0"sv), Id("b")}},
      {"a\x01\x7F\x1F b", {Id("a"), Sp("\x01\x7F\x1F "), Id("b")}},
      {"_a1 a_b x1y", {Id("_a1"), Sp(" "), Id("a_b"), Sp(" "), Id("x1y")}},
  });
}

// A valid UTF-8 sequence is one symbol, while each byte of a broken one stands alone, so the
// tokenizer moves on even through bad input. C1 controls (C2 80 to C2 9F) count as space, but C2
// A0 just after them is a symbol. Some literals are split because a hex escape would swallow a
// following "b" or "A" as another digit.
TEST(PascalTokenizer, NonAsciiCharactersAreOneSymbolEach) {
  ExpectEachLineAlone({
      {"\xC3\xA9", {Sym("\xC3\xA9")}},                           // é
      {"caf\xC3\xA9X", {Id("caf"), Sym("\xC3\xA9"), Id("X")}},   // caféX
      {"\xC3\xA9\xC3\xA8", {Sym("\xC3\xA9"), Sym("\xC3\xA8")}},  // éè
      {"\xE2\x82\xAC", {Sym("\xE2\x82\xAC")}},                   // €
      {"\xF0\x9F\x8E\xAF", {Sym("\xF0\x9F\x8E\xAF")}},           // DIRECT HIT U+1F3AF
      {"\xC2\xA0", {Sym("\xC2\xA0")}},                           // no-break space
      {"a\xC2\x85"
       "b",
       {Id("a"), Sp("\xC2\x85"), Id("b")}},  // NEXT LINE, a C1 control
      {" \xC2\x9F\t", {Sp(" \xC2\x9F\t")}},  // C1 control among blanks
      {"\xFF", {Sym("\xFF")}},               // never in UTF-8
      {"\xC3"
       "A",
       {Sym("\xC3"), Id("A")}},                                   // é cut short
      {"\xE2\x82", {Sym("\xE2"), Sym("\x82")}},                   // € cut short
      {"\xED\xA0\x80", {Sym("\xED"), Sym("\xA0"), Sym("\x80")}},  // encoded surrogate
      {"\xC0\xAF", {Sym("\xC0"), Sym("\xAF")}},                   // overlong '/'
      {"\xC2", {Sym("\xC2")}},                                    // lead byte at line end
  });
}

// A directive word is a key word from its property or exports up to the semicolon that ends the
// declaration, and an identifier elsewhere. Each declaration has its own set: name stays an
// identifier in a property and read does in exports, while index counts in both.
TEST(PascalTokenizer, ContextDirectivesAreKeyWordsOnlyInTheirDeclaration) {
  ExpectEachLineAlone({
      {"read FX", {Id("read"), Sp(" "), Id("FX")}},
      {"property X: Integer read FX;",
       {Key("property"), Sp(" "), Id("X"), Sym(":"), Sp(" "), Id("Integer"), Sp(" "), Key("read"),
        Sp(" "), Id("FX"), Sym(";")}},
      {"property X: Integer read FX write SetX; read",
       {Key("property"), Sp(" "), Id("X"), Sym(":"), Sp(" "), Id("Integer"), Sp(" "), Key("read"),
        Sp(" "), Id("FX"), Sp(" "), Key("write"), Sp(" "), Id("SetX"), Sym(";"), Sp(" "),
        Id("read")}},
      // The semicolon between the parameters of an array property does not end it.
      {"property Items[I: Integer; J: Byte]: T read Get; index",
       {Key("property"), Sp(" "),  Id("Items"), Sym("["),   Id("I"),  Sym(":"),    Sp(" "),
        Id("Integer"),   Sym(";"), Sp(" "),     Id("J"),    Sym(":"), Sp(" "),     Id("Byte"),
        Sym("]"),        Sym(":"), Sp(" "),     Id("T"),    Sp(" "),  Key("read"), Sp(" "),
        Id("Get"),       Sym(";"), Sp(" "),     Id("index")}},
      {"property X: Integer index 2 name default 0 stored nodefault;",
       {Key("property"), Sp(" "),          Id("X"), Sym(":"), Sp(" "), Id("Integer"),
        Sp(" "),         Key("index"),     Sp(" "), Num("2"), Sp(" "), Id("name"),
        Sp(" "),         Key("default"),   Sp(" "), Num("0"), Sp(" "), Key("stored"),
        Sp(" "),         Key("nodefault"), Sym(";")}},
      // A semicolon in a comment or a string does not end the declaration.
      {"property X {;} ';' read F;",
       {Key("property"), Sp(" "), Id("X"), Sp(" "), Cmt("{;}"), Sp(" "), Str("';'"), Sp(" "),
        Key("read"), Sp(" "), Id("F"), Sym(";")}},
      {"exports Foo name 'Bar' index 3 resident read; name",
       {Key("exports"), Sp(" "), Id("Foo"), Sp(" "), Key("name"), Sp(" "), Str("'Bar'"), Sp(" "),
        Key("index"), Sp(" "), Num("3"), Sp(" "), Key("resident"), Sp(" "), Id("read"), Sym(";"),
        Sp(" "), Id("name")}},
      {"Read Write", {Id("Read"), Sp(" "), Id("Write")}},
  });
}

// Inside the block, words, numbers, strings and symbols all become Assembler. Spaces, comments,
// directives and the closing end keep their kinds. "END" does not close the block, because key
// words are matched in lower case.
TEST(PascalTokenizer, Assembler) {
  ExpectEachLineAlone({
      {"asm mov eax, 1 end",
       {Key("asm"), Sp(" "), Asm("mov"), Sp(" "), Asm("eax"), Asm(","), Sp(" "), Asm("1"), Sp(" "),
        Key("end")}},
      {"asm db 'x', $0D {c} (*d*) END end;",
       {Key("asm"), Sp(" "), Asm("db"), Sp(" "), Asm("'x'"), Asm(","), Sp(" "), Asm("$0D"), Sp(" "),
        Cmt("{c}"), Sp(" "), Cmt("(*d*)"), Sp(" "), Asm("END"), Sp(" "), Key("end"), Sym(";")}},
      {"asm nop {$IFDEF X} end",
       {Key("asm"), Sp(" "), Asm("nop"), Sp(" "), Dir("{$IFDEF X}"), Sp(" "), Key("end")}},
      // Key words other than end are plain assembler inside the block.
      {"asm begin nil end x",
       {Key("asm"), Sp(" "), Asm("begin"), Sp(" "), Asm("nil"), Sp(" "), Key("end"), Sp(" "),
        Id("x")}},
      {"Asm mov", {Id("Asm"), Sp(" "), Id("mov")}},
  });
  // A line comment does not end the block, even when it holds the word end.
  ExpectLines({
      {"asm mov eax, 1 // end",
       {Key("asm"), Sp(" "), Asm("mov"), Sp(" "), Asm("eax"), Asm(","), Sp(" "), Asm("1"), Sp(" "),
        Cmt("// end")}},
      {"end", {Key("end")}},
  });
}

// Quotes and "//" mean nothing inside an open comment. The empty line yields no token and must
// pass the state on unchanged, or the fourth line would not begin as comment.
TEST(PascalTokenizer, GuidInBracesAcrossLines) {
  ExpectLines({
      {"Id = GUID:{1234-",
       {Id("Id"), Sp(" "), Sym("="), Sp(" "), Id("GUID"), Sym(":"), Cmt("{1234-")}},
      {"ABCD is 'x' // y", {Cmt("ABCD is 'x' // y")}},
      {"", {}},
      {"5678} is", {Cmt("5678}"), Sp(" "), Key("is")}},
  });
}

// The state also remembers which form of comment is open: neither ")" alone nor "}" closes one
// that "(*" began.
TEST(PascalTokenizer, ParenStarCommentAcrossLines) {
  ExpectLines({
      {"x (*)", {Id("x"), Sp(" "), Cmt("(*)")}},  // the star of "(*" does not close it
      {")", {Cmt(")")}},
      {"{ } *", {Cmt("{ } *")}},
      {"*) y", {Cmt("*)"), Sp(" "), Id("y")}},
  });
}

// The state keeps an open directive apart from an open comment, so the following lines stay
// Directive up to the brace.
TEST(PascalTokenizer, DirectiveAcrossLines) {
  ExpectLines({
      {"{$IFDEF", {Dir("{$IFDEF")}},
      {"  DEBUG (*", {Dir("  DEBUG (*")}},
      {"} x", {Dir("}"), Sp(" "), Id("x")}},
  });
}

// A comment can be open within the block, so the state must hold both at once. After "end }"
// closes the comment, "@@x: ret" is still Assembler, and the end inside the comment did not count.
TEST(PascalTokenizer, AsmBlockAcrossLines) {
  ExpectLines({
      {"asm", {Key("asm")}},
      {"  mov eax, 1 { end",
       {Sp("  "), Asm("mov"), Sp(" "), Asm("eax"), Asm(","), Sp(" "), Asm("1"), Sp(" "),
        Cmt("{ end")}},
      {"end }", {Cmt("end }")}},
      {"", {}},
      {"@@x: ret", {Asm("@"), Asm("@"), Asm("x"), Asm(":"), Sp(" "), Asm("ret")}},
      {"end;", {Key("end"), Sym(";")}},
      {"nil", {Key("nil")}},
  });
}

// The open bracket is carried over as well as the declaration. The semicolon after "Cells[X:
// Integer" therefore ends nothing, and read on the next line is still a key word.
TEST(PascalTokenizer, PropertyDeclarationAcrossLines) {
  ExpectLines({
      {"read", {Id("read")}},
      {"property Name: string",
       {Key("property"), Sp(" "), Id("Name"), Sym(":"), Sp(" "), Key("string")}},
      {"  read FName", {Sp("  "), Key("read"), Sp(" "), Id("FName")}},
      {"  write SetName;", {Sp("  "), Key("write"), Sp(" "), Id("SetName"), Sym(";")}},
      {"read", {Id("read")}},
      {"property Cells[X: Integer;",
       {Key("property"), Sp(" "), Id("Cells"), Sym("["), Id("X"), Sym(":"), Sp(" "), Id("Integer"),
        Sym(";")}},
      {"Y: Integer]: T read F;",
       {Id("Y"), Sym(":"), Sp(" "), Id("Integer"), Sym("]"), Sym(":"), Sp(" "), Id("T"), Sp(" "),
        Key("read"), Sp(" "), Id("F"), Sym(";")}},
      {"write", {Id("write")}},
  });
}

// What the editor relies on when it restyles after a change: a line that opens a comment turns
// the following lines into comment, and the first line whose end state is unchanged ends the work.
TEST(PascalTokenizer, EndStatesShowHowFarAChangeReaches) {
  const std::vector<std::string_view> lines = {"a := 1;", "b := 'x';", "c := 3; }", "d := 4;"};
  // Collects the state after each line, so that index i answers whether line i + 1 starts
  // differently after an edit.
  auto endStates = [](const std::vector<std::string_view>& text) {
    std::vector<PascalState> states;
    PascalState state = 0;
    for (const std::string_view line : text) {
      TokenizeChecked(line, state);
      states.push_back(state);
    }
    return states;
  };
  const std::vector<PascalState> before = endStates(lines);

  std::vector<std::string_view> opened = lines;
  opened[0] = "a := 1; {";
  const std::vector<PascalState> after = endStates(opened);
  EXPECT_NE(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);  // "b := 'x';" is comment now
  EXPECT_EQ(after[2], before[2]);  // the "}" closes it: restyling can stop here
  EXPECT_EQ(after[3], before[3]);

  // The second line starts in the end state of the changed first line, which makes its unchanged
  // text one single comment token.
  PascalState state = after[0];
  EXPECT_EQ(TokenizeChecked(lines[1], state), Tokens{Cmt("b := 'x';")});
}

// Random lines of the characters that matter to the tokenizer, with their states carried: the
// two ways of tokenizing agree, cover every byte and read nothing past a line (under the
// sanitizers).
TEST(PascalTokenizer, AgreesWithItselfOnRandomLines) {
  // The pieces include halves of comments, block words and cut UTF-8 sequences, so joining them
  // makes both valid and broken input. The state is not expected to return to 0, which lets
  // comments and blocks stay open over many lines.
  static constexpr std::string_view kPieces[] = {
      "{",        "}",       "{$",   "(*",   "*)",    "*",        "(",
      ")",        "//",      "/",    "'",    "''",    "$",        "#",
      ":",        "=",       "<",    ">",    ".",     ";",        "[",
      "]",        "e",       "E",    "-",    "+",     "1",        "0.5",
      " ",        "\t",      "a",    "F",    "_",     "asm",      "end",
      "property", "exports", "read", "name", "index", "\xC3\xA9", "\xE2\x82\xAC",
      "\xC2\x85", "\xC3",    "\xFF", "\x80", "\0"sv};
  std::mt19937 random(20240611);  // the raw engine output is the same everywhere
  PascalState state = 0;
  for (int line = 0; line < 3000; ++line) {
    std::string text;
    // Gives 0 to 23 pieces, so empty lines occur too, with whatever state is open.
    const auto pieces = random() % 24;
    for (std::uint32_t i = 0; i < pieces; ++i) {
      text += kPieces[random() % std::size(kPieces)];
    }
    SCOPED_TRACE(line);
    const Tokens tokens = TokenizeChecked(text, state);
    for (const PascalTokenText& token : tokens) {
      EXPECT_LE(static_cast<int>(token.kind), static_cast<int>(PascalToken::Assembler));
    }
  }
}

TEST(PascalTokenizer, GeneratedVyxTextClosesEverythingItOpens) {
  const std::string text = GenerateVyxText(300'000);
  PascalState state = 0;
  std::size_t exportLines = 0;
  std::size_t begin = 0;
  // The "<=" also takes the empty line after a final line break. For "a\r\n", of size 3, begin
  // goes from 0 to 3, reads an empty line there, and ends the loop at 5.
  while (begin <= text.size()) {
    std::size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string_view line = std::string_view(text).substr(begin, end - begin);
    SCOPED_TRACE(std::string(line));
    const Tokens tokens = TokenizeChecked(line, state);
    // Each generated line must close what it opens. ASSERT_EQ stops at the first that does not,
    // since an open state would spoil the lines after it.
    ASSERT_EQ(state, PascalState{0});
    if (line.starts_with("export ")) {
      ++exportLines;
      // Four tokens and the three spaces between them. This has to be an ASSERT, because the
      // indices up to 6 are read next.
      ASSERT_EQ(tokens.size(), 7u);
      EXPECT_EQ(tokens[0], Key("export"));
      EXPECT_EQ(tokens[2].kind, PascalToken::Identifier);
      EXPECT_EQ(tokens[4], Key("is"));
      EXPECT_EQ(tokens[6].kind, PascalToken::Identifier);
    }
    for (const PascalTokenText& token : tokens) {
      EXPECT_NE(token.kind, PascalToken::Assembler);
      EXPECT_NE(token.kind, PascalToken::Directive);
    }
    begin = end + 2;
  }
  // Without enough export lines the checks on them would pass by never running.
  EXPECT_GT(exportLines, 100u);
}

}  // namespace
}  // namespace testing
}  // namespace vyx
