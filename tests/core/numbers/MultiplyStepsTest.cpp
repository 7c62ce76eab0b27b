#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>

#include "Exception.h"
#include "ExtendedRealTest.h"
#include "FloatingPoint.h"
#include "NumberFormat.h"
#include "NumberReader.h"

namespace vyx::testing {
namespace {

// The number work of one multiplied line: read the number in the window, read the factor, take
// the checked product, write it.
struct Product {
  std::u16string text;
  int stop;
};

Product MultiplyWindow(std::u16string_view window, std::u16string_view factorText) {
  const LeadingNumber number = ReadLeadingNumber(window);
  const long double factor = ReadMultiplier(factorText);
  return {FormatNumber(MultiplyChecked(number.value, factor)), number.stop};
}

struct StepCase {
  std::u16string window;
  std::u16string factor;
  std::u16string text;
  int stop;
};

const StepCase kSteps[] = {
    {u"500) * Metre)", u"0.5", u"250", 4},
    {u"40.0", u"0.5", u"20", 0},
    {u"12.5) * Metre)", u"0.8", u"10", 5},
    {u"0.1", u"3", u"0.3", 0},
    {u"45,", u"1.1", u"49.5", 3},
    {u"1.1", u"1.1", u"1.21", 0},
    {u"250", u"1,5", u"0", 0},
    {u"1e9999", u"2", u"INF", 0},
    {u"1e9999", u"-2", u"-INF", 0},
    {u"-1e9999", u"2", u"-INF", 0},
    {u"", u"2", u"0", 1},
    {u" = 'NA'", u"2", u"0", 2},
    {u"9e41e680-4b2c", u"1", u"9E41", 5},
    {u"3", u" -0 ", u"0", 0},  // -0 is written as 0
    {u"0.3", u"3", u"0.9", 0},
    {u"19.99", u"100", u"1999", 0},
    {u"2.675", u"1", u"2.675", 0},
    {u"100", u"1.15", u"115", 0},
    {u"7", u"1E-4940", u"0", 0},  // underflow to a subnormal product: silent, written as 0
    {u"1e-4900", u"1e-100", u"0", 0},
    {u"123456789012345678", u"10", u"1.23456789012346E18", 0},
    {u"1e4000", u"1E400", u"1E4400", 0},
};

TEST(MultiplySteps, ComposeReaderMultiplierProductAndFormatter) {
  for (const StepCase& c : kSteps) {
    SCOPED_TRACE(Narrow(c.window) + " × " + Narrow(c.factor));
    SetFloatingPointEnvironment();
    const Product product = MultiplyWindow(c.window, c.factor);
    EXPECT_EQ(Narrow(product.text), Narrow(c.text));
    EXPECT_EQ(product.stop, c.stop);
  }
}

TEST(MultiplySteps, FailuresEndTheStepWithTheirMessage) {
  struct Case {
    std::u16string window;
    std::u16string factor;
    const char* message;
  };
  const Case cases[] = {
      {u"1e9999", u"0", "Invalid floating point operation"},
      {u"1e9999", u"abc", "Invalid floating point operation"},  // not a number counts as 0
      {u"-1e9999", u"0", "Invalid floating point operation"},
      {u"1e5000", u"1", "Floating point overflow"},  // while reading
      {u"1e4000", u"1E1000", "Floating point overflow"},
      {u"-1e4000", u"1E1000", "Floating point overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.window) + " × " + Narrow(c.factor));
    SetFloatingPointEnvironment();
    try {
      MultiplyWindow(c.window, c.factor);
      ADD_FAILURE() << "no failure";
    } catch (const EMathError& failure) {
      EXPECT_STREQ(failure.what(), c.message);
    }
  }
}

// The program fixes "." for the whole run, but the window toolkit sets the C library's locale
// from the user's settings: nothing here may listen to it.
TEST(MultiplySteps, ACommaDecimalLocaleChangesNothing) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8",  "fr_FR.UTF-8", "fr_FR.utf8",
                                      "de_DE",       "nl_NL.UTF-8", "ru_RU.UTF-8"};
  const char* chosen = nullptr;
  for (const char* name : commaLocales) {
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::string_view(std::localeconv()->decimal_point) == ",") {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) {
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a comma as decimal separator is installed";
  }
  SCOPED_TRACE(chosen);
  for (const StepCase& c : kSteps) {
    SCOPED_TRACE(Narrow(c.window) + " × " + Narrow(c.factor));
    SetFloatingPointEnvironment();
    const Product product = MultiplyWindow(c.window, c.factor);
    EXPECT_EQ(Narrow(product.text), Narrow(c.text));
    EXPECT_EQ(product.stop, c.stop);
  }
  EXPECT_EQ(Narrow(FormatNumber(1.5e-7L)), "1.5E-7");
  EXPECT_EQ(ReadLeadingNumber(u"1,5").stop, 2);
  EXPECT_EQ(ReadMultiplier(u"1,5"), 0.0L);
  EXPECT_EQ(ReadMultiplier(u"2.5"), 2.5L);
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace vyx::testing
