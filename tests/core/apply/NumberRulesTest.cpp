#include <gtest/gtest.h>

#include <string>

#include "Exception.h"
#include "FloatingPoint.h"
#include "NumberReader.h"
#include "NumberRules.h"

namespace vyx::testing {
namespace {

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) {
    narrow += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return narrow;
}

NumberOperand Operand(std::u16string text) {
  const long double value = ReadMultiplier(text);
  return {std::move(text), value};
}

struct Case {
  std::u16string line;
  std::u16string search;
  NumberRule rule;
  std::u16string operand;
  std::u16string result;  // the line afterwards
};

TEST(NumberRuleChange, AddSetAndLimitsOnTheNumberMultiplyFinds) {
  const Case cases[] = {
      // A "-" before the number belongs to it.
      {u"X = -1.0", u"X", NumberRule::Add, u"1", u"X = 0"},
      {u"X = -1.0", u"X", NumberRule::AtLeast, u"0", u"X = 0"},
      {u"X = -1.0", u"X", NumberRule::Set, u"7", u"X = 7"},
      {u"X = -2.5", u"X", NumberRule::Add, u"1", u"X = -1.5"},
      // ... unless the search text holds it.
      {u"X = -5", u"X = -", NumberRule::Set, u"7", u"X = -7"},
      {u"Cost = 40 // base", u"Cost", NumberRule::Add, u"0.5", u"Cost = 40.5 // base"},
      {u"Cost = 0.3", u"Cost", NumberRule::Add, u"-0.1", u"Cost = 0.2"},
      {u"Range = ((500) * Metre)", u"Range", NumberRule::AtMost, u"350",
       u"Range = ((350) * Metre)"},
      {u"Range = ((500) * Metre)", u"Range", NumberRule::AtLeast, u"750",
       u"Range = ((750) * Metre)"},
      // The operand is written as given, blanks and exponent included.
      {u"Range = ((500) * Metre)", u"Range", NumberRule::AtMost, u"1e2",
       u"Range = ((1e2) * Metre)"},
      {u"Cost = 40", u"Cost", NumberRule::Set, u" 40.0", u"Cost =  40.0"},
      // A number within the limit keeps every character.
      {u"X = 5.50", u"X", NumberRule::AtLeast, u"0", u"X = 5.50"},
      {u"X = 5.50", u"X", NumberRule::AtMost, u"5.5", u"X = 5.50"},
      {u"X = -0", u"X", NumberRule::AtLeast, u"0", u"X = -0"},
      {u"X = 007", u"X", NumberRule::AtMost, u"7", u"X = 007"},
      // Only the first number after the first occurrence.
      {u"A = 1 A = 2", u"A", NumberRule::Add, u"1", u"A = 2 A = 2"},
      // Infinite numbers: a sum stays infinite, a limit takes its place.
      {u"X = 1e9999", u"X", NumberRule::Add, u"1", u"X = INF"},
      {u"X = 1e9999", u"X", NumberRule::AtMost, u"100", u"X = 100"},
      {u"X = -1e9999", u"X", NumberRule::AtLeast, u"-1", u"X = -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.line) + " / " + Narrow(c.operand));
    SetFloatingPointEnvironment();
    const auto change = NumberRuleChange(c.line, c.search, c.rule, Operand(c.operand));
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(Narrow(Spliced(c.line, *change)), Narrow(c.result));
    if (c.line == c.result) {
      EXPECT_TRUE(LeavesAsItWas(c.line, *change));
    }
  }
}

TEST(NumberRuleChange, ALineWithoutTheSearchTextOrANumberIsLeftAlone) {
  const Case cases[] = {
      {u"Name = 'NA'", u"Name", NumberRule::Add, u"1", u""},  // multiply would write Name0= 'NA'
      {u"Name = 'NA'", u"Name", NumberRule::Set, u"1", u""},
      {u"X = .", u"X", NumberRule::AtLeast, u"1", u""},
      {u"X = .e5", u"X", NumberRule::Set, u"1", u""},
      {u"X = 5", u"x", NumberRule::Set, u"1", u""},
      {u"X = 5", u"", NumberRule::Set, u"1", u""},
      {u"Cost = 40", u"Cost = 40", NumberRule::Add, u"1", u""},  // the number is in the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    EXPECT_FALSE(NumberRuleChange(c.line, c.search, c.rule, Operand(c.operand)).has_value());
  }
}

TEST(NumberRuleChange, ArithmeticFailuresPassOn) {
  SetFloatingPointEnvironment();
  EXPECT_THROW(NumberRuleChange(u"X = 1.1e4932", u"X", NumberRule::Add, Operand(u"1.1e4932")),
               EOverflow);
  SetFloatingPointEnvironment();
  // The number is read in every rule, so one that overflows the reader fails each of them.
  EXPECT_THROW(NumberRuleChange(u"X = 1e5000", u"X", NumberRule::Set, Operand(u"1")), EOverflow);
  SetFloatingPointEnvironment();
}

}  // namespace
}  // namespace vyx::testing
