// Writing one key into a settings text: the key reads back, also after the text is read anew,
// every other line keeps its text and its line break, and every other key keeps its value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "IniDocument.h"

namespace vyx::fuzz {
namespace {

struct Line {
  std::u16string text;
  std::u16string lineBreak;
  friend bool operator==(const Line&, const Line&) = default;
};

// Lines end at CR LF, LF or CR.
std::vector<Line> SplitLines(std::u16string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of(u"\r\n", at);
    if (end == std::u16string_view::npos) {
      lines.push_back({std::u16string(text.substr(at)), {}});
      break;
    }
    const std::size_t length = text.substr(end, 2) == u"\r\n" ? 2 : 1;
    lines.push_back(
        {std::u16string(text.substr(at, end - at)), std::u16string(text.substr(end, length))});
    at = end + length;
  }
  return lines;
}

// The blanks that a reader of the format passes over around names and values.
constexpr std::u16string_view kBlanks = u" \t\v\f";

// The text from its first character that is no blank to its last.
std::u16string_view WithoutOuterBlanks(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::u16string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A name as the settings file can hold one: on one line, without blanks at its ends, a section
// name without "]", a key without "=" that does not look like a comment or a section.
std::u16string Name(std::u16string raw, std::u16string_view banned, const char16_t* fallback) {
  std::u16string name;
  for (const char16_t c : raw) {
    if (c != u'\r' && c != u'\n' && banned.find(c) == std::u16string_view::npos) {
      name += c;
    }
  }
  name = std::u16string(WithoutOuterBlanks(name));
  if (name.empty() || name.front() == u';' || name.front() == u'[') {
    name.insert(0, fallback);
  }
  return name;
}

// What a value reads back as: one line, each line break in it a blank.
std::u16string OneLine(std::u16string_view value) {
  std::u16string line;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == u'\r' || value[i] == u'\n') {
      line += u' ';
      if (value.substr(i, 2) == u"\r\n") {
        ++i;
      }
    } else {
      line += value[i];
    }
  }
  return line;
}

std::u16string Upper(std::u16string_view name) {
  std::u16string upper(name);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - u'a' + u'A');
    }
  }
  return upper;
}

// The section and key names of the text's key lines, as a reader of the format sees them.
std::vector<std::pair<std::u16string, std::u16string>> KeysOf(const std::vector<Line>& lines) {
  std::vector<std::pair<std::u16string, std::u16string>> keys;
  std::u16string section;
  bool inSection = false;
  for (const Line& line : lines) {
    const std::u16string_view content = WithoutOuterBlanks(line.text);
    if (content.empty() || content.front() == u';') {
      continue;
    }
    if (content.front() == u'[' && content.find(u']') != std::u16string_view::npos) {
      section = WithoutOuterBlanks(content.substr(1, content.find(u']') - 1));
      inSection = true;
      continue;
    }
    const std::size_t equals = line.text.find(u'=');
    if (inSection && equals != std::u16string::npos && keys.size() < 16) {
      keys.emplace_back(section,
                        WithoutOuterBlanks(std::u16string_view(line.text).substr(0, equals)));
    }
  }
  return keys;
}

std::string Describe(const std::vector<Line>& lines) {
  std::string shown;
  for (const Line& line : lines) {
    shown += Show(line.text) + Show(line.lineBreak) + " ";
  }
  return shown;
}

// The old lines are all still there, unchanged, around what the write changed: one key line
// whose name part stays, or one to three lines put in at one place (a blank line, the section,
// the key). Only the line before the new ones may gain a line break, where it had none.
void CheckOtherLinesKept(const std::vector<Line>& before, const std::vector<Line>& after,
                         std::u16string_view section, std::u16string_view key) {
  const std::string shown = "\nbefore: " + Describe(before) + "\nafter:  " + Describe(after);
  VYX_REQUIRE(after.size() >= before.size(), "lines were lost" + shown);
  const std::size_t added = after.size() - before.size();
  VYX_REQUIRE(added <= 3, "more lines than a section and a key were added" + shown);
  std::size_t same = 0;
  while (same < before.size() && before[same] == after[same]) {
    ++same;
  }
  if (added == 0) {
    if (same == before.size()) {
      return;
    }
    const Line& old = before[same];
    const Line& changed = after[same];
    VYX_REQUIRE(old.lineBreak == changed.lineBreak, "a key line's break changed" + shown);
    const std::size_t equals = old.text.find(u'=');
    VYX_REQUIRE(equals != std::u16string::npos &&
                    changed.text.substr(0, equals + 1) == old.text.substr(0, equals + 1),
                "a changed line is no longer the key's" + shown);
    for (std::size_t i = same + 1; i < before.size(); ++i) {
      VYX_REQUIRE(before[i] == after[i], "a second line changed" + shown);
    }
    return;
  }
  // A line that gained a break compares equal once the break is set aside.
  if (same < before.size() && before[same].lineBreak.empty() &&
      before[same].text == after[same].text && same + 1 == before.size()) {
    ++same;
  }
  for (std::size_t i = same; i < before.size(); ++i) {
    VYX_REQUIRE(before[i] == after[i + added], "a line after the new ones changed" + shown);
  }
  for (std::size_t i = 0; i < same; ++i) {
    const bool gainedBreak = i + 1 == same && before[i].lineBreak.empty();
    VYX_REQUIRE(before[i].text == after[i].text &&
                    (gainedBreak || before[i].lineBreak == after[i].lineBreak),
                "a line before the new ones changed" + shown);
  }
  const std::u16string keyLine = std::u16string(key) + u'=';
  VYX_REQUIRE(after[same + added - 1].text.substr(0, keyLine.size()) == keyLine,
              "the last new line is not the key's" + shown);
  if (added >= 2) {
    VYX_REQUIRE(after[same + added - 2].text == u"[" + std::u16string(section) + u"]",
                "the new section's line is missing" + shown);
  }
  if (added == 3) {
    VYX_REQUIRE(after[same].text.empty(), "the first new line is not blank" + shown);
  }
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  FuzzedDataProvider input(data, size);
  const auto text16 = [](const std::string& bytes) {
    return std::u16string(bytes.begin(), bytes.end());  // one character per byte
  };
  const std::u16string section =
      Name(text16(input.ConsumeRandomLengthString(16)), u"]", u"Options");
  const std::u16string key = Name(text16(input.ConsumeRandomLengthString(16)), u"=", u"K");
  const std::u16string value = text16(input.ConsumeRandomLengthString(64));
  const std::u16string text = text16(input.ConsumeRemainingBytesAsString());

  vyx::IniDocument document(text);
  VYX_REQUIRE(document.Text() == text, "reading and writing a text changed it: " + Show(text));
  const std::vector<Line> before = SplitLines(text);
  const auto keys = KeysOf(before);
  std::vector<std::optional<std::u16string>> oldValues;
  for (const auto& [s, k] : keys) {
    oldValues.push_back(document.Value(s, k));
  }

  document.SetValue(section, key, value);
  const std::u16string expected = OneLine(value);
  const std::string where = " for " + Show(section) + " " + Show(key) + " in " + Show(text);
  VYX_REQUIRE(document.Value(section, key) == expected,
              "the key does not read back as " + Show(expected) + where);
  const std::u16string written = document.Text();
  const vyx::IniDocument reread(written);
  VYX_REQUIRE(reread.Value(section, key) == expected,
              "the key does not read back from the written text " + Show(written) + where);
  CheckOtherLinesKept(before, SplitLines(written), section, key);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& [s, k] = keys[i];
    if (Upper(s) == Upper(section) && Upper(k) == Upper(key)) {
      continue;
    }
    VYX_REQUIRE(reread.Value(s, k) == oldValues[i],
                "the value of " + Show(s) + " " + Show(k) + " changed" + where);
  }
  return 0;
}
