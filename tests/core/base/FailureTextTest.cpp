#include <gtest/gtest.h>

#include <new>
#include <string>

#include "Exception.h"
#include "FailureText.h"

namespace vyx::testing {
namespace {

TEST(FailureText, AddsAFullStopOnlyAfterCharactersAboveIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"Unable to write to C:\\data\\a.ini", "Unable to write to C:\\data\\a.ini."},
      {"Quoted \"name\"", "Quoted \"name\""},
      {"Ends with a full stop.", "Ends with a full stop."},
      {"Comma,", "Comma,"},
      {"Dash-", "Dash-"},
      {"Bracket)", "Bracket)"},
      {"Bang!", "Bang!"},
      {"Blank ", "Blank "},
      {"Slash/", "Slash/."},
      {"Digit 7", "Digit 7."},
      {"Accent \xC3\xA9", "Accent \xC3\xA9."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) {
    EXPECT_EQ(FailureText(std::make_exception_ptr(Exception(message))), shown) << message;
  }
}

TEST(FailureText, ShowsTheInnermostNonEmptyMessage) {
  const auto nested = [](const char* inner, const char* middle, const char* outer) {
    try {
      try {
        try {
          throw Exception(inner);
        } catch (...) {
          std::throw_with_nested(Exception(middle));
        }
      } catch (...) {
        std::throw_with_nested(Exception(outer));
      }
    } catch (...) {
      return FailureText(std::current_exception());
    }
    return std::string("not thrown");
  };
  EXPECT_EQ(nested("inner", "middle", "outer"), "inner.");
  EXPECT_EQ(nested("", "middle", "outer"), "middle.");
  EXPECT_EQ(nested("", "", "outer"), "outer.");
  EXPECT_EQ(FailureText(std::make_exception_ptr(std::bad_alloc())), "Out of memory.");
  EXPECT_EQ(FailureText(std::make_exception_ptr(42)), "Unknown failure.");
}

}  // namespace
}  // namespace vyx::testing
