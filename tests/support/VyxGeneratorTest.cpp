#include "VyxGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

// No generated object comes near this size; an output that overshoots its target by more has
// not stopped after the object that reached the target.
constexpr std::uint64_t kLargestObject = 8 * 1024;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) {
    return lines;
  }
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) {
      return lines;
    }
    start = end + 2;
  }
}

std::string_view TrimLeft(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Length of the well-formed UTF-8 sequence at text[at], 0 if there is none: no overlong forms, no
// surrogates, nothing above U+10FFFF, no truncated sequence.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  const unsigned lead = byte(0);
  if (at >= text.size()) {
    return 0;
  }
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return continuation(1) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    const bool second = lead == 0xE0   ? continuation(1, 0xA0)
                        : lead == 0xED ? continuation(1, 0x80, 0x9F)
                                       : continuation(1);
    return second && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const bool second = lead == 0xF0   ? continuation(1, 0x90)
                        : lead == 0xF4 ? continuation(1, 0x80, 0x8F)
                                       : continuation(1);
    return second && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

bool IsStrictUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

TEST(VyxGenerator, SameSeedGivesSameBytesOtherSeedsDiffer) {
  const std::string first = GenerateVyxText(300 * 1024, 7);
  EXPECT_EQ(first, GenerateVyxText(300 * 1024, 7));
  EXPECT_NE(first, GenerateVyxText(300 * 1024, 8));
  EXPECT_NE(GenerateVyxText(300 * 1024, 0), GenerateVyxText(300 * 1024, 1));
}

// Benchmark figures are only comparable between machines and over time if they were measured on
// the same file. This fingerprint was taken when the generator was written; if a deliberate change
// to the generated text alters it, update it and say so, since earlier figures then used another
// file.
TEST(VyxGenerator, OutputIsTheSameOnEveryBuild) {
  const std::string text = GenerateVyxText(256 * 1024, 1);
  std::uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  }
  EXPECT_EQ(text.size(), 262462u);
  EXPECT_EQ(hash, 0x8E3F4E210D58B784u);
  EXPECT_TRUE(StartsWith(text, "export Ammo_1 is TAmmunitionDescriptor\r\n(\r\n"));
}

TEST(VyxGenerator, StopsWithTheObjectThatReachesTheTarget) {
  EXPECT_EQ(GenerateVyxText(0, 1), "");
  const std::string largest = GenerateVyxText(3 * 1024 * 1024 + 17, 4);
  for (const std::uint64_t target : {std::uint64_t{1}, std::uint64_t{1000}, std::uint64_t{100000},
                                     std::uint64_t{3 * 1024 * 1024 + 17}}) {
    SCOPED_TRACE(target);
    const std::string text = GenerateVyxText(target, 4);
    ASSERT_GE(text.size(), target);
    EXPECT_LT(text.size(), target + kLargestObject);
    // Whole objects, and one fewer would have stayed below the target.
    EXPECT_TRUE(text.ends_with("\r\n)"));
    const std::size_t lastObject = text.rfind("\r\n\r\n");
    EXPECT_TRUE(lastObject == std::string::npos || lastObject < target);
    // A smaller file is the start of a larger one with the same seed.
    EXPECT_TRUE(StartsWith(largest, text));
  }
}

TEST(VyxGenerator, StreamsChunksOfAboutOneMegabyteThatEndBetweenObjects) {
  std::vector<std::string> chunks;
  const auto size = GenerateVyx(3 * kVyxChunkBytes + kVyxChunkBytes / 2, 5,
                                [&chunks](std::string_view chunk) { chunks.emplace_back(chunk); });

  ASSERT_EQ(chunks.size(), 4u);
  std::string whole;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    SCOPED_TRACE(i);
    if (i + 1 < chunks.size()) {
      EXPECT_GE(chunks[i].size(), kVyxChunkBytes);
      EXPECT_LT(chunks[i].size(), kVyxChunkBytes + kLargestObject);
    }
    EXPECT_TRUE(chunks[i].ends_with("\r\n)"));
    if (i > 0) {
      EXPECT_TRUE(StartsWith(chunks[i], "\r\n\r\n"));
    }
    whole += chunks[i];
  }
  EXPECT_EQ(whole, GenerateVyxText(3 * kVyxChunkBytes + kVyxChunkBytes / 2, 5));
  EXPECT_EQ(size.bytes, whole.size());
  EXPECT_EQ(size.lines, Lines(whole).size());
  EXPECT_EQ(size.lines,
            static_cast<std::uint64_t>(std::count(whole.begin(), whole.end(), '\n')) + 1);
}

TEST(VyxGenerator, TextIsStrictUtf8WithCrLfBreaksOnly) {
  // The checker itself must reject what it is there to catch.
  EXPECT_TRUE(IsStrictUtf8("a\xC3\xA9\xE2\x9C\x93\xF0\x9F\x8E\xAF"));  // é, CHECK MARK, DIRECT HIT
  EXPECT_FALSE(IsStrictUtf8("\xC0\xAF"));                              // overlong "/"
  EXPECT_FALSE(IsStrictUtf8("\xED\xA0\x80"));                          // surrogate U+D800
  EXPECT_FALSE(IsStrictUtf8("\xF4\x90\x80\x80"));                      // above U+10FFFF
  EXPECT_FALSE(IsStrictUtf8("\xF0\x9F\x8E"));                          // truncated

  const std::string text = GenerateVyxText(2 * 1024 * 1024, 3);
  EXPECT_TRUE(IsStrictUtf8(text));
  EXPECT_FALSE(StartsWith(text, "\xEF\xBB\xBF"));
  // As the editor saves: CR LF between lines and nothing after the last.
  EXPECT_FALSE(text.ends_with("\n"));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at byte " << i;
    } else if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at byte " << i;
    }
  }
  // Other characters that end or disturb a line on loading must not appear either.
  EXPECT_FALSE(Contains(text, "\xE2\x80\xA8"));  // LINE SEPARATOR
  EXPECT_FALSE(Contains(text, std::string_view("\0", 1)));
  EXPECT_FALSE(Contains(text, "\t"));

  // Non-ASCII of every UTF-8 length: two bytes (ß), three (CHECK MARK), four (outside the BMP).
  EXPECT_TRUE(Contains(text, "\xC3\x9F"));
  EXPECT_TRUE(Contains(text, "\xE2\x9C\x93"));
  EXPECT_TRUE(std::any_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0xF0; }));
}

TEST(VyxGenerator, ObjectsAreWellFormedWithAlignedFields) {
  const std::string text = GenerateVyxText(1024 * 1024, 9);
  const std::vector<std::string_view> lines = Lines(text);
  std::set<std::string_view> names;
  std::size_t objects = 0;
  for (std::size_t i = 0; i < lines.size();) {
    SCOPED_TRACE(::testing::Message() << "line " << i + 1);
    while (StartsWith(lines[i], "//")) {
      ++i;
    }
    // export <Name> is <Type>
    const std::string_view header = lines[i];
    ASSERT_TRUE(StartsWith(header, "export ")) << header;
    const std::size_t is = header.find(" is ");
    ASSERT_NE(is, std::string_view::npos) << header;
    EXPECT_TRUE(names.insert(header.substr(7, is - 7)).second) << "duplicate " << header;
    EXPECT_EQ(header.find(' ', is + 4), std::string_view::npos) << header;
    ASSERT_EQ(lines[i + 1], "(");
    ++objects;

    int depth = 0;
    for (i += 1; i < lines.size() && !lines[i].empty(); ++i) {
      const std::string_view line = lines[i];
      const std::string_view content = TrimLeft(line);
      // Top-level fields put "=" in one column, as the searched texts expect.
      if (line.size() - content.size() == 4 && depth == 1 && !StartsWith(content, "//") &&
          content.find_first_of("()[]") != 0) {
        ASSERT_GE(line.size(), 39u) << line;
        EXPECT_EQ(line.substr(37, 2), " =") << line;
      }
      // Parentheses and brackets balance outside quotes and comments.
      bool quoted = false;
      for (std::size_t c = 0; c < line.size(); ++c) {
        if (line[c] == '\'') {
          quoted = !quoted;
        } else if (!quoted && line.substr(c, 2) == "//") {
          break;
        } else if (!quoted && (line[c] == '(' || line[c] == '[')) {
          ++depth;
        } else if (!quoted && (line[c] == ')' || line[c] == ']')) {
          --depth;
          ASSERT_GE(depth, 0) << line;
        }
      }
      EXPECT_FALSE(quoted) << line;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(lines[i - 1], ")");
    ++i;  // the blank line between objects
  }
  EXPECT_GT(objects, 400u);
}

TEST(VyxGenerator, HoldsTheBlocksThatLocateAndMultiplyLookFor) {
  constexpr std::string_view kToken = "WeaponDescriptionToken            = 'WTYP_SMG'";
  constexpr std::string_view kRange = "PorteeMaximale                    = ((";
  const std::string text = GenerateVyxText(2 * 1024 * 1024, 11);
  const std::vector<std::string_view> lines = Lines(text);

  std::size_t ammunition = 0;
  std::size_t withToken = 0;
  std::size_t withRange = 0;
  std::size_t withRange500 = 0;
  // Objects in which one whole block lies: start, token, a range of 500 after it, then a "]" line.
  std::size_t completeBlocks = 0;
  std::set<std::string_view> rangeValues;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!Contains(lines[i], "TAmmunitionDescriptor")) {
      continue;
    }
    ++ammunition;
    int stage = 0;
    bool token = false;
    bool range = false;
    for (++i; i < lines.size() && lines[i] != ")"; ++i) {
      const std::string_view line = lines[i];
      token = token || Contains(line, kToken);
      if (const std::size_t at = line.find(kRange); at != std::string_view::npos) {
        range = true;
        const std::string_view value = line.substr(at + kRange.size());
        rangeValues.insert(value.substr(0, value.find(')')));
        withRange500 += StartsWith(value, "500)") ? 1 : 0;
      }
      if (stage == 0 && Contains(line, kToken)) {
        stage = 1;
      } else if (stage == 1 &&
                 Contains(line, "PorteeMaximale                    = ((500) * Metre)")) {
        stage = 2;
      } else if (stage == 2 && TrimLeft(line) == "]") {
        stage = 3;
      }
    }
    withToken += token ? 1 : 0;
    withRange += range ? 1 : 0;
    completeBlocks += stage == 3 ? 1 : 0;
  }

  ASSERT_GT(ammunition, 800u);
  // The token and the range in realistic shares, and the ranges varied around a common 500.
  EXPECT_GT(withToken, ammunition / 10);
  EXPECT_LT(withToken, ammunition / 2);
  EXPECT_GT(withRange, ammunition * 3 / 4);
  EXPECT_GT(withRange500, withRange / 4);
  EXPECT_GT(rangeValues.size(), 10u);
  EXPECT_GT(completeBlocks, ammunition / 20);
  // A near miss that a search for the quoted token must not find.
  EXPECT_TRUE(Contains(text, "'WTYP_SMG_HEAVY'"));
}

// The brackets that count in a line: outside '...' and "..." (each to its closing quote or the
// end of the line) and before //.
std::string CountedBrackets(std::string_view line) {
  std::string brackets;
  char quote = 0;
  for (std::size_t c = 0; c < line.size(); ++c) {
    if (quote != 0) {
      quote = line[c] == quote ? 0 : quote;
    } else if (line[c] == '\'' || line[c] == '"') {
      quote = line[c];
    } else if (line.substr(c, 2) == "//") {
      break;
    } else if (std::string_view("()[]{}").find(line[c]) != std::string_view::npos) {
      brackets += line[c];
    }
  }
  return brackets;
}

TEST(VyxGenerator, NestedBracketsAreThereOnlyWhenAskedForAndEveryObjectClosesAtItsEnd) {
  const VyxFeatures nested{.nestedBrackets = true};
  const std::string text = GenerateVyxText(1024 * 1024, 9, nested);
  EXPECT_EQ(text, GenerateVyxText(1024 * 1024, 9, nested));
  EXPECT_TRUE(IsStrictUtf8(text));
  const std::string plain = GenerateVyxText(1024 * 1024, 9);
  EXPECT_FALSE(Contains(plain, "MinMax_inf_MMG"));
  EXPECT_FALSE(Contains(plain, "TDamageTypeRTTI("));

  const std::vector<std::string_view> lines = Lines(text);
  std::size_t ammunition = 0;
  std::size_t withMinMax = 0;
  std::size_t oneLineObjects = 0;
  std::size_t bracketsInQuotes = 0;
  std::size_t bracketsInComments = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!StartsWith(lines[i], "export ")) {
      continue;
    }
    SCOPED_TRACE(::testing::Message() << "object at line " << i + 1);
    const bool isAmmunition = Contains(lines[i], " is TAmmunitionDescriptor");
    ammunition += isAmmunition ? 1 : 0;
    bool minMax = false;
    // Depth by kind: the object opens on the line after its header and closes only at its end.
    std::string open;
    std::size_t line = i + 1;
    for (; line < lines.size() && !lines[line].empty(); ++line) {
      ASSERT_TRUE(line == i + 1 || !open.empty()) << "closed before line " << line + 1;
      const std::string_view content = lines[line];
      minMax = minMax || Contains(content, "MinMax_inf_MMG");
      const std::string counted = CountedBrackets(content);
      std::size_t all = 0;
      for (const char c : content) {
        all += std::string_view("()[]{}").find(c) != std::string_view::npos ? 1 : 0;
      }
      if (all > counted.size()) {
        (Contains(content, "//") ? bracketsInComments : bracketsInQuotes) += 1;
      }
      for (const char c : counted) {
        if (c == '(' || c == '[' || c == '{') {
          open += c == '(' ? ')' : c == '[' ? ']' : '}';
        } else {
          ASSERT_FALSE(open.empty());
          ASSERT_EQ(open.back(), c) << content;
          open.pop_back();
        }
      }
      oneLineObjects +=
          Contains(content, "TDamageTypeRTTI(") || Contains(content, "TMinMaxDistance(") ? 1 : 0;
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(lines[line - 1], ")");
    withMinMax += isAmmunition && minMax ? 1 : 0;
    i = line;
  }
  ASSERT_GT(ammunition, 400u);
  EXPECT_GT(withMinMax, ammunition / 5);
  EXPECT_LT(withMinMax, ammunition / 2);
  EXPECT_GT(oneLineObjects, ammunition / 2);
  EXPECT_GT(bracketsInQuotes, ammunition / 10);
  EXPECT_GT(bracketsInComments, ammunition / 50);
}

TEST(WriteVyxFile, WritesTheTextWithOrWithoutByteOrderMark) {
  const ScratchFolder folder;
  const auto path = folder / "written.vyx";
  const std::string text = GenerateVyxText(200 * 1024, 2);
  const std::size_t lineCount = Lines(text).size();

  auto size = WriteVyxFile(path, 200 * 1024, 2);
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF" + text);
  EXPECT_EQ(size.bytes, text.size() + 3);
  EXPECT_EQ(size.lines, lineCount);

  size = WriteVyxFile(path, 200 * 1024, 2, false);
  EXPECT_EQ(ReadBytes(path), text);
  EXPECT_EQ(size.bytes, text.size());
  EXPECT_EQ(size.lines, lineCount);

  EXPECT_THROW(WriteVyxFile(folder / "no such folder" / "x.vyx", 1000), std::runtime_error);
}

}  // namespace
}  // namespace vyx::testing
