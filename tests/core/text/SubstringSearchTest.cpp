#include <gtest/gtest.h>

#include <string>

#include "SubstringSearch.h"

namespace vyx::testing {
namespace {

using namespace std::string_literals;

// Every position of every text, against the standard library's plain search.
TEST(SubstringSearch, FindsWhatAPlainSearchFinds) {
  const std::string texts[] = {
      "",
      "a",
      "export Ammo is TAmmunitionDescriptor",
      "aaaaAaaaaA",
      "xTAmmunitionDescriptoTAmmunitionDescriptor",
      "    PorteeMaximale                    = ((500) * Metre)\r\n    Porte",
      "nul\0in\0the\0middle"s,
      "caf\xC3\xA9 \xC3\xA9t\xC3\xA9",
  };
  const std::string patterns[] = {
      "",
      "a",
      "A",
      "aA",
      "Aa",
      "TAmmunitionDescriptor",
      "PorteeMaximale                    = ",
      "Metre)\r\n",
      "\0the"s,
      "\xC3\xA9t",
      "longer than any of the texts above, which none of them holds at all",
  };
  for (const std::string& pattern : patterns) {
    const SubstringSearch search(pattern);
    EXPECT_EQ(search.Pattern(), pattern);
    for (const std::string& text : texts) {
      for (std::size_t from = 0; from <= text.size() + 1; ++from) {
        EXPECT_EQ(search.FindIn(text, from), std::string_view(text).find(pattern, from))
            << "\"" << pattern << "\" in \"" << text << "\" from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace vyx::testing
