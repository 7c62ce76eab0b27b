/*
 * Tells the tokenizer what a lower-case word means, without allocating or building any table at
 * run time. The word table is sorted at compile time into groups of equal length and first letter,
 * with an array of offsets marking where each group starts. A lookup computes the word's group
 * number and compares the word only with that group's entries. Static assertions check what the
 * grouping and the one-byte offsets rely on, so a word that breaks these rules stops the build.
 */
#include "PascalKeywords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace vyx {
namespace {

struct Entry {
  std::string_view text;
  PascalWord word;
};

constexpr PascalWord K = PascalWord::Key;

// The order here is free, since BuildIndex sorts a copy; a new word needs only its line, in lower
// case.
constexpr Entry kWords[] = {
    // Reserved words.
    {"and", K},
    {"array", K},
    {"as", K},
    {"asm", PascalWord::Asm},
    {"begin", K},
    {"case", K},
    {"class", K},
    {"const", K},
    {"constructor", K},
    {"destructor", K},
    {"dispinterface", K},
    {"div", K},
    {"do", K},
    {"downto", K},
    {"else", K},
    {"end", PascalWord::End},
    {"except", K},
    {"exports", PascalWord::Exports},
    {"file", K},
    {"finalization", K},
    {"finally", K},
    {"for", K},
    {"function", K},
    {"goto", K},
    {"if", K},
    {"implementation", K},
    {"in", K},
    {"inherited", K},
    {"initialization", K},
    {"inline", K},
    {"interface", K},
    {"is", K},
    {"label", K},
    {"library", K},
    {"mod", K},
    {"nil", K},
    {"not", K},
    {"object", K},
    {"of", K},
    {"or", K},
    {"out", K},
    {"packed", K},
    {"procedure", K},
    {"program", K},
    {"property", PascalWord::Property},
    {"raise", K},
    {"record", K},
    {"repeat", K},
    {"resourcestring", K},
    {"set", K},
    {"shl", K},
    {"shr", K},
    {"string", K},
    {"then", K},
    {"threadvar", K},
    {"to", K},
    {"try", K},
    {"type", K},
    {"unit", K},
    {"until", K},
    {"uses", K},
    {"var", K},
    {"while", K},
    {"with", K},
    {"xor", K},
    // Directives that are key words everywhere.
    {"absolute", K},
    {"abstract", K},
    {"assembler", K},
    {"at", K},
    {"automated", K},
    {"cdecl", K},
    {"contains", K},
    {"delayed", K},
    {"deprecated", K},
    {"dynamic", K},
    {"experimental", K},
    {"export", K},
    {"external", K},
    {"far", K},
    {"final", K},
    {"forward", K},
    {"helper", K},
    {"local", K},
    {"message", K},
    {"near", K},
    {"on", K},
    {"operator", K},
    {"overload", K},
    {"override", K},
    {"package", K},
    {"pascal", K},
    {"platform", K},
    {"private", K},
    {"protected", K},
    {"public", K},
    {"published", K},
    {"reference", K},
    {"register", K},
    {"reintroduce", K},
    {"requires", K},
    {"safecall", K},
    {"sealed", K},
    {"static", K},
    {"stdcall", K},
    {"strict", K},
    {"unsafe", K},
    {"varargs", K},
    {"virtual", K},
    {"winapi", K},
    // Directives that depend on the declaration around them.
    {"default", PascalWord::PropertyDirective},
    {"dispid", PascalWord::PropertyDirective},
    {"implements", PascalWord::PropertyDirective},
    {"nodefault", PascalWord::PropertyDirective},
    {"read", PascalWord::PropertyDirective},
    {"readonly", PascalWord::PropertyDirective},
    {"stored", PascalWord::PropertyDirective},
    {"write", PascalWord::PropertyDirective},
    {"writeonly", PascalWord::PropertyDirective},
    {"name", PascalWord::ExportsDirective},
    {"resident", PascalWord::ExportsDirective},
    {"index", PascalWord::PropertyOrExportsDirective},
};

constexpr std::size_t kWordCount = std::size(kWords);
// Bounds both the table and the lookup: a longer word in the table fails the assertion below until
// this is raised, which also enlarges groupStart.
constexpr std::size_t kMaxLength = 14;
constexpr std::size_t kLetters = 26;

// The words grouped by length and first letter, so that a lookup compares a word with the one to
// four entries of its group and never builds a string.
struct WordIndex {
  std::array<Entry, kWordCount> entries{};
  // Group g = length * 26 + letter holds entries[groupStart[g]] up to entries[groupStart[g + 1]].
  std::array<std::uint8_t, (kMaxLength + 1) * kLetters + 1> groupStart{};
};

// Needs a non-empty text that starts with a to z; then no two pairs of length and letter share a
// number. "as" gives 2 * 26 + 0 = 52, "end" gives 3 * 26 + 4 = 82.
constexpr std::size_t Group(std::string_view text) {
  return text.size() * kLetters + static_cast<std::size_t>(text[0] - 'a');
}

consteval WordIndex BuildIndex() {
  WordIndex index;
  std::copy(std::begin(kWords), std::end(kWords), index.entries.begin());
  // Order within a group is left open, which is harmless because a lookup walks the whole group.
  std::sort(index.entries.begin(), index.entries.end(),
            [](const Entry& a, const Entry& b) { return Group(a.text) < Group(b.text); });
  std::size_t next = 0;
  // Each offset counts the entries in lower groups. Groups 0 to 52 start at 0, as no word is
  // shorter than two letters; "as" and "at" fill group 52, so group 53 starts at 2. An empty group
  // starts where the next one does. The extra last element becomes kWordCount and ends the last
  // group.
  for (std::size_t group = 0; group < index.groupStart.size(); ++group) {
    while (next < kWordCount && Group(index.entries[next].text) < group) {
      ++next;
    }
    index.groupStart[group] = static_cast<std::uint8_t>(next);
  }
  return index;
}

constexpr bool AllLowerCaseAndShortEnough() {
  for (const Entry& entry : kWords) {
    // The lower limit matches the lookup, which turns away one-letter words before searching.
    if (entry.text.size() < 2 || entry.text.size() > kMaxLength) {
      return false;
    }
    for (const char c : entry.text) {
      if (c < 'a' || c > 'z') {
        return false;
      }
    }
  }
  return true;
}
// With a word listed twice, the unspecified order within its group would decide which meaning is
// found.
constexpr bool NoWordTwice() {
  for (std::size_t i = 0; i < kWordCount; ++i) {
    for (std::size_t j = i + 1; j < kWordCount; ++j) {
      if (kWords[i].text == kWords[j].text) {
        return false;
      }
    }
  }
  return true;
}
static_assert(AllLowerCaseAndShortEnough());
static_assert(NoWordTwice());
// The last offset equals kWordCount and must fit in a std::uint8_t; 256 would wrap to 0.
static_assert(kWordCount < 256);

constexpr WordIndex kIndex = BuildIndex();

}  // namespace

PascalWord ClassifyPascalWord(std::string_view word) {
  // These tests keep the group number within groupStart and true to the length: a first byte
  // outside a to z would land in another length's group or far out of range.
  if (word.size() < 2 || word.size() > kMaxLength || word[0] < 'a' || word[0] > 'z') {
    return PascalWord::Identifier;
  }
  const std::size_t group = Group(word);
  for (std::size_t i = kIndex.groupStart[group]; i < kIndex.groupStart[group + 1]; ++i) {
    // Entries of one group share the word's length, so comparing word.size() bytes is a full match
    // and stays inside both texts. Case counts: "eND" reaches group 82 but differs from "end" and
    // stays an identifier.
    if (std::memcmp(kIndex.entries[i].text.data(), word.data(), word.size()) == 0) {
      return kIndex.entries[i].word;
    }
  }
  return PascalWord::Identifier;
}

}  // namespace vyx
