/*
 * Keeps an INI text as a list of lines, each with its own line break, and edits it in place. The
 * constructor splits the text and Text joins it again, so an unedited document comes back
 * unchanged. Value and SetValue both find their line through FindSection and FindKey, which parse
 * the lines afresh on each call; no index has to be kept in step with edits. ReadValue and
 * WrittenValue are counterparts: what one quotes, the other unquotes.
 */
#include "IniDocument.h"

namespace vyx {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f';
}

bool IsQuote(char16_t unit) {
  return unit == u'"' || unit == u'\'';
}

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Folds only a to z, so "size" matches "SIZE", while letters such as é and É stay different.
char16_t FoldCase(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) {
      return false;
    }
  }
  return true;
}

// The name of the section that the line starts, if it starts one.
std::optional<std::u16string_view> SectionName(std::u16string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != u'[') {
    return std::nullopt;
  }
  // Text after the first "]" is ignored: "[ Main ] x" names the section "Main". Without a "]" the
  // line starts no section and can still be a key.
  const std::size_t close = line.find(u']');
  if (close == kNone) {
    return std::nullopt;
  }
  return Trim(line.substr(1, close - 1));
}

// Where the "=" of a key line stands, or kNone for a line that is no key.
std::size_t EqualsSign(std::u16string_view line) {
  const std::u16string_view content = Trim(line);
  if (content.empty() || content.front() == u';' || SectionName(content)) {
    return kNone;
  }
  // Searched in the untrimmed line, so that callers can use the position to cut the line itself.
  return line.find(u'=');
}

bool IsKey(std::u16string_view line, std::u16string_view key) {
  const std::size_t equals = EqualsSign(line);
  return equals != kNone && SameName(Trim(line.substr(0, equals)), key);
}

std::u16string ReadValue(std::u16string_view written) {
  written = Trim(written);
  // The size test keeps a lone quote character, which is both first and last, as a value. Blanks
  // inside the quotes survive, since nothing is trimmed after the pair is removed.
  if (written.size() >= 2 && IsQuote(written.front()) && written.back() == written.front()) {
    written = written.substr(1, written.size() - 2);
  }
  return std::u16string(written);
}

std::u16string WrittenValue(std::u16string_view value) {
  std::u16string written;
  written.reserve(value.size() + 2);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == u'\r' || value[i] == u'\n') {
      written += u' ';
      // CR LF counts as one break, so its LF is skipped: "a", CR, LF, "b" becomes "a b" with a
      // single blank.
      if (value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') {
        ++i;
      }
    } else {
      written += value[i];
    }
  }
  // Tested after the breaks are replaced, so a blank that came from a break at either end is
  // protected too. A value already in quotes gets a second pair, of which ReadValue removes only
  // the outer one. An empty value stays unquoted and reads back as empty, not as absent.
  if (!written.empty() && (IsBlank(written.front()) || IsQuote(written.front()) ||
                           IsBlank(written.back()) || IsQuote(written.back()))) {
    written = u'"' + written + u'"';
  }
  return written;
}

}  // namespace

IniDocument::IniDocument(std::u16string_view text) {
  std::size_t start = 0;
  // A break at the very end adds no empty line after it, and an empty text gives no lines at all.
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == kNone) {
      lines_.push_back({std::u16string(text.substr(start)), {}});
      break;
    }
    const std::size_t breakLength =
        (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
    lines_.push_back({std::u16string(text.substr(start, end - start)),
                      std::u16string(text.substr(end, breakLength))});
    start = end + breakLength;
  }
}

std::optional<std::u16string> IniDocument::Value(std::u16string_view section,
                                                 std::u16string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == kNone) {
    return std::nullopt;
  }
  const std::size_t index = FindKey(header, key);
  if (index == kNone) {
    return std::nullopt;
  }
  const std::u16string& line = lines_[index].text;
  return ReadValue(std::u16string_view(line).substr(EqualsSign(line) + 1));
}

void IniDocument::SetValue(std::u16string_view section, std::u16string_view key,
                           std::u16string_view value) {
  std::u16string keyLine(key);
  keyLine += u'=';
  keyLine += WrittenValue(value);

  const std::size_t header = FindSection(section);
  if (header == kNone) {
    // The old last line needs a break first, or the new header would be joined to its text. A
    // blank line is put between them unless the text already ends with one; an empty document
    // starts directly with the header.
    if (!lines_.empty()) {
      EndWithLineBreak(lines_.size() - 1);
      if (!Trim(lines_.back().text).empty()) {
        InsertLine(lines_.size(), {});
      }
    }
    InsertLine(lines_.size(), u"[" + std::u16string(section) + u"]");
    InsertLine(lines_.size(), std::move(keyLine));
    return;
  }

  const std::size_t index = FindKey(header, key);
  if (index != kNone) {
    // Only the value changes; the name keeps its spelling and the blanks around the "=".
    std::u16string& line = lines_[index].text;
    std::size_t valueStart = EqualsSign(line) + 1;
    while (valueStart < line.size() && IsBlank(line[valueStart])) {
      ++valueStart;
    }
    // Everything from the old value to the end of the line goes, including trailing blanks. In
    // "Size = 5" the "=" is at 5 and valueStart moves from 6 to 7, so "Size = " is kept.
    line.erase(valueStart);
    line += WrittenValue(value);
    return;
  }

  // After the section's last line that is not blank, so that the blank lines that set it apart
  // from the next section stay where they are.
  std::size_t after = SectionEnd(header);
  // Stops right after the header at the latest, so after - 1 is a valid index even in an empty
  // section. With the header at 0, a key at 1, a blank line at 2 and the next section at 3, after
  // goes from 3 to 2 and the key is inserted before the blank line.
  while (after > header + 1 && Trim(lines_[after - 1].text).empty()) {
    --after;
  }
  EndWithLineBreak(after - 1);
  InsertLine(after, std::move(keyLine));
}

std::u16string IniDocument::Text() const {
  std::u16string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.lineBreak;
  }
  return text;
}

// Returns the first match, so a later section of the same name is neither read nor changed.
std::size_t IniDocument::FindSection(std::u16string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (name && SameName(*name, section)) {
      return i;
    }
  }
  return kNone;
}

// The index one past the section's last line: the next header, or the number of lines when none
// follows.
std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  while (end < lines_.size() && !SectionName(lines_[end].text)) {
    ++end;
  }
  return end;
}

std::size_t IniDocument::FindKey(std::size_t header, std::u16string_view key) const {
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (IsKey(lines_[i].text, key)) {
      return i;
    }
  }
  return kNone;
}

// index may equal the number of lines, as it does when a line is appended; the second loop then
// has nothing to look at.
std::u16string IniDocument::NeighbourBreak(std::size_t index) const {
  for (std::size_t before = index; before > 0; --before) {
    if (!lines_[before - 1].lineBreak.empty()) {
      return lines_[before - 1].lineBreak;
    }
  }
  for (std::size_t after = index; after < lines_.size(); ++after) {
    if (!lines_[after].lineBreak.empty()) {
      return lines_[after].lineBreak;
    }
  }
  return u"\r\n";
}

// The new line always gets a break, so a text that grew by a line at its end also ends with a
// break.
void IniDocument::InsertLine(std::size_t index, std::u16string text) {
  std::u16string lineBreak = NeighbourBreak(index);
  // A lone CR right before an LF would be read back as one CR LF break, losing a line.
  const bool nextStartsWithLf = index < lines_.size() && lines_[index].text.empty() &&
                                lines_[index].lineBreak.starts_with(u'\n');
  if (lineBreak == u"\r" && nextStartsWithLf) {
    lineBreak = u"\r\n";
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                Line{std::move(text), std::move(lineBreak)});
}

void IniDocument::EndWithLineBreak(std::size_t index) {
  // Only the last line can be without a break, so nothing follows that could join with it.
  if (lines_[index].lineBreak.empty()) {
    lines_[index].lineBreak = NeighbourBreak(index);
  }
}

}  // namespace vyx
