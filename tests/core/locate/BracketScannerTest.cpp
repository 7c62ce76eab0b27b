#include "BracketScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyx::testing {
namespace {

// Scans a block from its start line until it ends, and says how: "closed at 3", "mismatched at
// 2: ) for ]" or "open" when the lines ran out first (lines counted from 0).
std::string ScanBlock(BracketScanner& scanner, const std::vector<std::string>& lines) {
  scanner.Reset();
  for (std::size_t at = 0; at < lines.size(); ++at) {
    switch (scanner.Scan(lines[at])) {
      case BracketScanner::LineEnd::Open:
        break;
      case BracketScanner::LineEnd::Closed:
        return "closed at " + std::to_string(at);
      case BracketScanner::LineEnd::Mismatched:
        return "mismatched at " + std::to_string(at) + ": " + scanner.MetCloser() + " for " +
               scanner.ExpectedCloser();
    }
  }
  return "open";
}

TEST(BracketScanner, EndsAtTheBracketThatClosesTheFirstOpeningOne) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string end;
  };
  const Case cases[] = {
      {"the opening bracket on the line after the start line",
       {"export A is T", "(", "    X = 1", ")"},
       "closed at 3"},
      {"blank and field lines before the opening bracket",
       {"export A is T", "", "    X = 1", "(", ")"},
       "closed at 4"},
      {"start and end on one line", {"export A is T ( X = 1 )"}, "closed at 0"},
      {"nested brackets of all three kinds, on their own lines and within one",
       {"export A is T", "(", "    Arme = TDamageTypeRTTI(Family = 'balle' Index = (1))",
        "    Id = GUID:{0ef74aa7-dd7f}", "    Traits = [ 'A', 'B' ]", "    HitRoll = T", "    (",
        "        Range = ((500) * Metre)", "    )", "    Sounds =", "    [", "        'a', 'b'",
        "    ]", ")"},
       "closed at 13"},
      {"brackets in quoted texts of both kinds",
       {"(", "    Name = 'Obus (HE) ]'", "    Hint = \"a ) } b\"", ")"},
       "closed at 3"},
      {"a quote of the other kind inside a quote",
       {"(", "    Name = 'say \" ( '", "    Hint = \"it's )\"", ")"},
       "closed at 3"},
      {"a quote that is not closed runs to the end of its line only",
       {"(", "    Name = 'Obus ) ", "    Hint = \"Obus ( ", ")"},
       "closed at 3"},
      {"brackets after // outside quotes",
       {"(", "    X = 1 // ) ] } not counted", "// (", ")"},
       "closed at 3"},
      {"// inside a quote is no comment", {"(", "    Path = '//server' )"}, "closed at 1"},
      {"a single slash is no comment", {"( X = 1 / 2 )"}, "closed at 0"},
      {"a comment on the start line", {"export A is T // (", "(", ")"}, "closed at 2"},
      {"Pascal's comment brackets are brackets", {"(", "    (* see ) *)", ")"}, "closed at 1"},
      {"braces are brackets", {"(", "    { note ( }", ")"}, "mismatched at 1: } for )"},
      {"closers before the first opening bracket belong to no bracket of the block",
       {") ] export A is T", "}", "(", ")"},
       "closed at 3"},
      {"what follows the closing bracket on its line is not looked at",
       {"export A is T ( X = 1 ) ] (", "("},
       "closed at 0"},
      {"a closing bracket of the wrong kind",
       {"(", "    L = [ 1, 2 )", ")"},
       "mismatched at 1: ) for ]"},
      {"a list closed by a parenthesis", {"[", "    (1, 2)", ")"}, "mismatched at 2: ) for ]"},
      {"the lines run out first", {"export A is T", "(", "    X = (1"}, "open"},
      {"no opening bracket at all", {"export A is T", "    X = 1"}, "open"},
      {"an empty block", {}, "open"},
  };
  BracketScanner scanner;  // one scanner for all: Reset must forget each block's brackets
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScanBlock(scanner, c.lines), c.end);
  }
}

TEST(BracketScanner, OtherCharactersOfUtf8AreNeverBrackets) {
  // é (C3 A9), U+2983 LEFT WHITE CURLY BRACKET (E2 A6 83), 😀 (F0 9F 98 80), U+FFFD (EF BF BD)
  BracketScanner scanner;
  EXPECT_EQ(ScanBlock(scanner, {"( Name = \xC3\xA9\xE2\xA6\x83 \xF0\x9F\x98\x80\xEF\xBF\xBD", ")"}),
            "closed at 1");
  // A NUL byte is an ordinary character, not the end of the line.
  EXPECT_EQ(ScanBlock(scanner, {std::string("( \0 )", 5)}), "closed at 0");
}

TEST(BracketScanner, DeepNestingCarriesOverManyLines) {
  std::vector<std::string> lines(1, "export A is T");
  for (int depth = 0; depth < 10'000; ++depth) {
    lines.push_back(depth % 3 == 0 ? "(" : depth % 3 == 1 ? "[" : "{");
  }
  for (int depth = 10'000; depth-- > 0;) {
    lines.push_back(depth % 3 == 0 ? ")" : depth % 3 == 1 ? "]" : "}");
  }
  BracketScanner scanner;
  EXPECT_EQ(ScanBlock(scanner, lines), "closed at 20000");
  lines[15'000] = lines[15'000] == ")" ? "]" : ")";
  EXPECT_EQ(ScanBlock(scanner, lines).substr(0, 19), "mismatched at 15000");
}

}  // namespace
}  // namespace vyx::testing
