#include "DocumentSearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "MemoryLineDocument.h"

namespace vyx::testing {
namespace {

void Fill(LineDocument& document, const std::vector<std::u16string>& lines) {
  UpdateBracket batch(document);
  for (const std::u16string& line : lines) {
    document.Put(document.Count(), line);
  }
}

// Every occurrence in document order, found the plain way: each line, each byte, compared with
// both sides folded when the case does not matter.
std::vector<FoundText> AllOccurrences(const LineDocument& document, const std::string& text,
                                      bool matchCase) {
  const auto fold = [matchCase](std::string bytes) {
    if (!matchCase) {
      for (char& byte : bytes) {
        byte = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
      }
    }
    return bytes;
  };
  std::vector<FoundText> all;
  std::string scratch;
  for (int line = 0; line < document.Count(); ++line) {
    const std::string bytes = fold(std::string(document.ReadUtf8(line, scratch)));
    for (std::size_t at = 0; at + text.size() <= bytes.size(); ++at) {
      if (bytes.compare(at, text.size(), fold(text)) == 0) {
        all.push_back({line, at, text.size()});
      }
    }
  }
  return all;
}

bool Before(const FoundText& found, TextPlace place) {
  return found.line < place.line || (found.line == place.line && found.start < place.offset);
}

TEST(DocumentSearch, FindsWhatAPlainWalkFindsFromEveryPlaceBothWays) {
  MemoryLineDocument document;
  Fill(document, {u"Range = 500", u"", u"range RANGE", u"é Range é", u"no", u"rangerange"});
  for (const std::string text : {"Range", "range", "ange", "é R", "no", "rangerange", "x"}) {
    for (const bool matchCase : {true, false}) {
      const std::vector<FoundText> all = AllOccurrences(document, text, matchCase);
      const DocumentSearch search(text, matchCase);
      std::string scratch;
      for (int line = 0; line < document.Count(); ++line) {
        const std::size_t length = document.ReadUtf8(line, scratch).size();
        for (std::size_t offset = 0; offset <= length + 1; ++offset) {
          SCOPED_TRACE(text + (matchCase ? " case" : " any case") + " from " +
                       std::to_string(line) + ":" + std::to_string(offset));
          const TextPlace from{line, offset};
          std::optional<FoundText> next;
          std::optional<FoundText> previous;
          for (const FoundText& found : all) {
            if (!next && !Before(found, from)) {
              next = found;
            }
            if (Before(found, from)) {
              previous = found;
            }
          }
          if (!next && !all.empty()) {
            next = all.front();  // round the end
          }
          if (!previous && !all.empty()) {
            previous = all.back();  // round the start
          }
          EXPECT_EQ(search.Next(document, from), next);
          EXPECT_EQ(search.Previous(document, from), previous);
        }
      }
    }
  }
}

TEST(DocumentSearch, FindsNothingInNothingAndNothingEmpty) {
  MemoryLineDocument empty;
  EXPECT_EQ(DocumentSearch("a", true).Next(empty, {}), std::nullopt);
  EXPECT_EQ(DocumentSearch("a", false).Previous(empty, {}), std::nullopt);
  MemoryLineDocument document;
  Fill(document, {u"abc"});
  EXPECT_EQ(DocumentSearch("", true).Next(document, {}), std::nullopt);
  EXPECT_EQ(DocumentSearch("", false).Previous(document, {0, 2}), std::nullopt);
  // A place past the last line counts as the document's end.
  EXPECT_EQ(DocumentSearch("b", true).Next(document, {5, 0}), (FoundText{0, 1, 1}));
  EXPECT_EQ(DocumentSearch("b", true).Previous(document, {5, 0}), (FoundText{0, 1, 1}));
}

// Only A to Z are folded: a letter beyond ASCII is found as it is written.
TEST(DocumentSearch, FoldsOnlyAsciiLetters) {
  MemoryLineDocument document;
  Fill(document, {u"ÉTÉ été"});
  EXPECT_EQ(DocumentSearch("été", false).Next(document, {}), (FoundText{0, 6, 5}));
  EXPECT_EQ(DocumentSearch("ÉTÉ", false).Next(document, {0, 1}), (FoundText{0, 0, 5}));
  EXPECT_EQ(DocumentSearch("[", false).Next(document, {}), std::nullopt);
}

}  // namespace
}  // namespace vyx::testing
