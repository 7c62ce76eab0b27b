/*
 * Checks ClassifyPascalWord with one table of words and expected meanings, walked by a single
 * loop. The classifier gets a bare word without its surroundings, so words such as read or name,
 * which matter only inside a declaration, expect directive meanings of their own, and index
 * expects one that covers both property and exports. Wrong case, cut or lengthened words and the
 * empty view expect Identifier.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "PascalKeywords.h"

namespace vyx::testing {
namespace {

TEST(ClassifyPascalWord, KnowsKeyWordsOnlyInLowerCase) {
  struct Case {
    std::string_view word;
    PascalWord meaning;
  };
  const Case cases[] = {
      {"export", PascalWord::Key},
      {"is", PascalWord::Key},
      {"nil", PascalWord::Key},
      {"string", PascalWord::Key},
      {"of", PascalWord::Key},
      {"begin", PascalWord::Key},
      {"end", PascalWord::End},
      {"asm", PascalWord::Asm},
      {"property", PascalWord::Property},
      {"exports", PascalWord::Exports},
      // The longest words, at the edge of the lookup table.
      {"implementation", PascalWord::Key},
      {"initialization", PascalWord::Key},
      {"resourcestring", PascalWord::Key},
      {"read", PascalWord::PropertyDirective},
      {"write", PascalWord::PropertyDirective},
      {"default", PascalWord::PropertyDirective},
      {"name", PascalWord::ExportsDirective},
      {"resident", PascalWord::ExportsDirective},
      {"index", PascalWord::PropertyOrExportsDirective},
      // Other spellings, near misses and words of no list.
      {"Export", PascalWord::Identifier},
      {"IS", PascalWord::Identifier},
      {"Nil", PascalWord::Identifier},
      {"bEgin", PascalWord::Identifier},
      {"True", PascalWord::Identifier},
      {"false", PascalWord::Identifier},
      {"exp", PascalWord::Identifier},
      {"exporting", PascalWord::Identifier},
      {"en", PascalWord::Identifier},
      {"ends", PascalWord::Identifier},
      {"initializations", PascalWord::Identifier},  // one letter past the longest
      {"implementatio_", PascalWord::Identifier},
      {"i", PascalWord::Identifier},
      {"_is", PascalWord::Identifier},
      {"z9", PascalWord::Identifier},
      {"", PascalWord::Identifier},
  };
  for (const Case& c : cases) {
    // All rows share this line, so the word is streamed into the message to tell which row failed.
    // EXPECT_EQ lets the remaining rows run after a failure.
    EXPECT_EQ(ClassifyPascalWord(c.word), c.meaning) << c.word;
  }
}

}  // namespace
}  // namespace vyx::testing
