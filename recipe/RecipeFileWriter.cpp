#include "RecipeFileWriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "DecimalText.h"
#include "RecipeFile.h"
#include "ReplacementFile.h"
#include "TomlScreen.h"
#include "Utf8.h"

namespace vyx {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

// U+0085, U+2028 and U+2029, which some editors break lines at, are written as escapes so that
// nobody is misled by how the recipe looks.
std::size_t UnicodeBreakLength(std::string_view text) {
  if (text.starts_with("\xC2\x85")) {
    return 2;
  }
  if (text.starts_with("\xE2\x80\xA8") || text.starts_with("\xE2\x80\xA9")) {
    return 3;
  }
  return 0;
}

bool NeedsEscape(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// A TOML string that holds exactly the text (UTF-8).
std::string TomlString(std::string_view text) {
  bool literalAllowed = true;
  bool quoteOrBackslash = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    literalAllowed =
        literalAllowed && c != '\'' && !NeedsEscape(c) && UnicodeBreakLength(text.substr(at)) == 0;
    quoteOrBackslash = quoteOrBackslash || c == '"' || c == '\\';
  }
  if (literalAllowed && quoteOrBackslash) {
    return "'" + std::string(text) + "'";
  }
  std::string quoted = "\"";
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (const std::size_t length = UnicodeBreakLength(text.substr(at)); length > 0) {
      quoted += length == 2 ? "\\u0085" : text[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      at += length - 1;
    } else if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (NeedsEscape(c)) {
      constexpr char kHex[] = "0123456789ABCDEF";
      quoted += "\\u00";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 0xF];
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

std::string TomlString(std::u16string_view text) {
  return TomlString(std::string_view(Utf8(text)));
}

std::string FilesValue(const std::vector<std::string>& patterns) {
  std::string value = "[";
  for (const std::string& pattern : patterns) {
    value += (value.size() > 1 ? ", " : "") + TomlString(std::string_view(pattern));
  }
  return value + "]";
}

// The keys of a step, one place each, in the order the one layout writes them.
enum Slot { kName, kStart, kInside, kEnd, kSearch, kAction, kExpect, kSlots };

std::optional<Slot> SlotOf(std::string_view key) {
  constexpr std::pair<std::string_view, Slot> kKeys[] = {
      {"name", kName},          {"start", kStart},   {"inside", kInside}, {"end", kEnd},
      {"end_at_bracket", kEnd}, {"search", kSearch}, {"expect", kExpect}};
  for (const auto& [name, slot] : kKeys) {
    if (name == key) {
      return slot;
    }
  }
  for (const StepAction action : kStepActions) {
    if (ActionKey(action) == key) {
      return kAction;
    }
  }
  return std::nullopt;
}

struct KeyLine {
  std::string key;
  std::string value;
  bool written = false;  // false: at its default, left out
};

std::array<KeyLine, kSlots> KeyLines(const RecipeStep& step) {
  std::array<KeyLine, kSlots> lines;
  lines[kName] = {"name", TomlString(step.name), !step.name.empty()};
  lines[kStart] = {"start", TomlString(step.start), true};
  lines[kInside] = {"inside", TomlString(step.inside), !step.inside.empty()};
  lines[kEnd] = step.endAtBracket ? KeyLine{"end_at_bracket", "true", true}
                                  : KeyLine{"end", TomlString(step.end), true};
  lines[kSearch] = {"search", TomlString(step.search), true};
  lines[kAction] = {std::string(ActionKey(step.action)), TomlString(step.actionText), true};
  lines[kExpect] = {"expect", DecimalText(static_cast<long long>(step.expect)), step.expect != 1};
  return lines;
}

bool SameValue(Slot slot, const RecipeStep& a, const RecipeStep& b) {
  switch (slot) {
    case kName:
      return a.name == b.name;
    case kStart:
      return a.start == b.start;
    case kInside:
      return a.inside == b.inside;
    case kEnd:
      return a.endAtBracket == b.endAtBracket && a.end == b.end;
    case kSearch:
      return a.search == b.search;
    case kAction:
      return a.action == b.action && a.actionText == b.actionText;
    case kExpect:
      return a.expect == b.expect;
    case kSlots:
      break;
  }
  return false;
}

std::string FreshStep(const RecipeStep& step, std::string_view lineBreak) {
  std::string text = "[[step]]" + std::string(lineBreak);
  for (const KeyLine& line : KeyLines(step)) {
    if (line.written) {
      text += line.key + " = " + line.value + std::string(lineBreak);
    }
  }
  return text;
}

bool EndsWithLineBreak(std::string_view text) {
  return text.ends_with('\n');
}

bool EndsWithBlankLine(std::string_view text) {
  return text.ends_with("\n\n") || text.ends_with("\n\r\n");
}

// The comments of a TOML text, each from its "#" to the end of its line, in order.
std::vector<std::string> CommentsOf(std::string_view text) {
  std::vector<std::string> comments;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '#') {
      const std::size_t end = text.find_first_of("\r\n", at);
      const std::size_t stop = end == std::string_view::npos ? text.size() : end;
      comments.emplace_back(text.substr(at, stop - at));
      at = stop;
    } else if (c == '"' || c == '\'') {
      const std::string_view triple = c == '"' ? "\"\"\"" : "'''";
      const bool multiLine = text.substr(at, 3) == triple;
      at += multiLine ? 3 : 1;
      while (at < text.size()) {
        if (c == '"' && text[at] == '\\') {
          at += 2;
        } else if (multiLine ? text.substr(at, 3) == triple : text[at] == c) {
          at += multiLine ? 3 : 1;
          break;
        } else if (!multiLine && text[at] == '\n') {
          break;
        } else {
          ++at;
        }
      }
    } else {
      ++at;
    }
  }
  return comments;
}

std::vector<std::string> Missing(std::vector<std::string> before,
                                 const std::vector<std::string>& after) {
  std::multiset<std::string> kept(after.begin(), after.end());
  std::vector<std::string> missing;
  for (std::string& comment : before) {
    const auto found = kept.find(comment);
    if (found != kept.end()) {
      kept.erase(found);
    } else {
      missing.push_back(std::move(comment));
    }
  }
  return missing;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The source text split into lines, each with its line break, and the changes to make in them.
class SourceLayout {
 public:
  SourceLayout(std::string_view body, const Recipe& source) : body_(body), source_(source) {
    std::size_t start = 0;
    while (start < body_.size()) {
      starts_.push_back(start);
      const std::size_t end = body_.find('\n', start);
      start = end == std::string_view::npos ? body_.size() : end + 1;
    }
    starts_.push_back(body_.size());
    const std::size_t firstBreak = body_.find('\n');
    lineBreak_ =
        firstBreak != std::string_view::npos && firstBreak > 0 && body_[firstBreak - 1] == '\r'
            ? "\r\n"
            : "\n";
  }

  const std::string& LineBreak() const { return lineBreak_; }

  // Every step a [[step]] line of its own, every key with its value on one line of its own
  // (comments aside), the steps in the order of the text.
  bool Plain() const {
    int lastLine = -1;
    if (source_.filesKey &&
        !OnLineOfItsOwn(source_.filesKey->keyRegion.begin, source_.filesKey->valueRegion.end)) {
      return false;
    }
    for (const RecipeStep& step : source_.steps) {
      if (!OnLineOfItsOwn(step.header.begin, step.header.end) || Line(step.header) <= lastLine) {
        return false;
      }
      lastLine = Line(step.header);
      for (const KeySource& key : step.keys) {
        if (!SlotOf(key.key) || !OnLineOfItsOwn(key.keyRegion.begin, key.valueRegion.end) ||
            key.keyRegion.begin.line - 1 <= Line(step.header)) {
          return false;
        }
      }
    }
    return !source_.steps.empty();
  }

  // The lines of step index: from the comment lines just above its header up to the next step's.
  // Comment lines that run from the top of the file down to the first step are the file's.
  int ChunkStart(std::size_t index) const {
    const int header = Line(source_.steps[index].header);
    int above = -1;  // the last line that is not the step's
    if (index > 0) {
      above = LastLineOf(source_.steps[index - 1]);
    } else if (source_.filesKey) {
      above = source_.filesKey->valueRegion.end.line - 1;
    }
    int start = header;
    while (start - 1 > above && IsCommentLine(start - 1)) {
      --start;
    }
    return start == 0 ? header : start;
  }
  int ChunkEnd(std::size_t index) const {
    return index + 1 < source_.steps.size() ? ChunkStart(index + 1) : LineCount();
  }

  int LineCount() const { return static_cast<int>(starts_.size()) - 1; }
  std::string_view LineText(int line) const {
    return body_.substr(starts_[line], starts_[line + 1] - starts_[line]);
  }
  std::size_t Offset(const TextPosition& place) const { return ByteOffsetOf(body_, place); }

  std::string Indentation(const RecipeStep& step) const {
    if (step.keys.empty()) {
      return {};
    }
    const std::string_view line = LineText(step.keys.front().keyRegion.begin.line - 1);
    std::size_t blanks = 0;
    while (blanks < line.size() && IsBlank(line[blanks])) {
      ++blanks;
    }
    return std::string(line.substr(0, blanks));
  }

  static int Line(const TextRegion& region) { return region.begin.line - 1; }

 private:
  bool OnLineOfItsOwn(const TextPosition& begin, const TextPosition& end) const {
    if (begin.line != end.line || begin.line < 1 || begin.line > LineCount()) {
      return false;
    }
    const std::size_t lineStart = starts_[begin.line - 1];
    const std::size_t lineEnd = starts_[begin.line];
    const std::size_t first = Offset(begin);
    const std::size_t last = Offset(end);
    if (first < lineStart || last > lineEnd || first > last) {
      return false;
    }
    for (std::size_t at = lineStart; at < first; ++at) {
      if (!IsBlank(body_[at])) {
        return false;
      }
    }
    std::size_t at = last;
    while (at < lineEnd && IsBlank(body_[at])) {
      ++at;
    }
    return at == lineEnd || body_[at] == '#' || body_[at] == '\r' || body_[at] == '\n';
  }

  bool IsCommentLine(int line) const {
    const std::string_view text = LineText(line);
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
      ++at;
    }
    return at < text.size() && text[at] == '#';
  }

  int LastLineOf(const RecipeStep& step) const {
    int last = Line(step.header);
    for (const KeySource& key : step.keys) {
      last = std::max(last, key.valueRegion.end.line - 1);
    }
    return last;
  }

  std::string_view body_;
  const Recipe& source_;
  std::vector<std::size_t> starts_;  // of each line, then the text's end
  std::string lineBreak_;
};

// A stretch of the source's lines, written out with some of their bytes replaced, some lines
// left out and new lines put after others.
class LineEdits {
 public:
  explicit LineEdits(const SourceLayout& layout) : layout_(layout) {}

  void Replace(const TextRegion& region, std::string text) {
    replacements_[SourceLayout::Line(region)].push_back(
        {layout_.Offset(region.begin), layout_.Offset(region.end), std::move(text)});
  }
  void Drop(int line) { dropped_.insert(line); }
  void InsertAfter(int line, std::string text) { inserted_[line].push_back(std::move(text)); }
  // Before the first line of the stretch.
  void InsertFirst(std::string text) { first_.push_back(std::move(text)); }

  std::string Text(int from, int to) const {
    std::string text;
    for (const std::string& line : first_) {
      text += line;
    }
    for (int line = from; line < to; ++line) {
      if (!dropped_.contains(line)) {
        text += Edited(line);
      }
      if (const auto after = inserted_.find(line); after != inserted_.end()) {
        if (!EndsWithLineBreak(text) && !text.empty()) {
          text += layout_.LineBreak();
        }
        for (const std::string& inserted : after->second) {
          text += inserted;
        }
      }
    }
    return text;
  }

 private:
  struct Replacement {
    std::size_t begin;
    std::size_t end;
    std::string text;
  };

  std::string Edited(int line) const {
    const std::string_view original = layout_.LineText(line);
    const auto found = replacements_.find(line);
    if (found == replacements_.end()) {
      return std::string(original);
    }
    const std::size_t lineStart = layout_.Offset({line + 1, 1});
    std::vector<Replacement> changes = found->second;
    std::sort(changes.begin(), changes.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin > b.begin; });
    std::string text(original);
    for (const Replacement& change : changes) {
      text.replace(change.begin - lineStart, change.end - change.begin, change.text);
    }
    return text;
  }

  const SourceLayout& layout_;
  std::map<int, std::vector<Replacement>> replacements_;
  std::set<int> dropped_;
  std::map<int, std::vector<std::string>> inserted_;
  std::vector<std::string> first_;
};

// A step of the source in its own lines, with what changed between it (as read) and now.
std::string EditedStep(const SourceLayout& layout, std::size_t index, const RecipeStep& read,
                       const RecipeStep& now) {
  LineEdits edits(layout);
  const std::array<KeyLine, kSlots> wanted = KeyLines(now);
  std::array<const KeySource*, kSlots> had{};
  for (const KeySource& key : read.keys) {
    had[*SlotOf(key.key)] = &key;
  }
  const std::string indentation = layout.Indentation(read);
  for (int slot = 0; slot < kSlots; ++slot) {
    const KeySource* before = had[slot];
    const KeyLine& line = wanted[slot];
    if (before != nullptr) {
      if (SameValue(static_cast<Slot>(slot), read, now)) {
        continue;  // also a default written out, such as expect = 1
      }
      if (!line.written) {
        edits.Drop(SourceLayout::Line(before->keyRegion));
      } else if (before->key != line.key) {
        edits.Replace(before->keyRegion, line.key);
        edits.Replace(before->valueRegion, line.value);
      } else {
        edits.Replace(before->valueRegion, line.value);
      }
      continue;
    }
    if (!line.written) {
      continue;
    }
    // Beside the key it follows in the one layout, or else right under the header.
    int after = SourceLayout::Line(read.header);
    for (int earlier = slot - 1; earlier >= 0; --earlier) {
      if (had[earlier] != nullptr) {
        after = SourceLayout::Line(had[earlier]->keyRegion);
        break;
      }
    }
    edits.InsertAfter(after, indentation + line.key + " = " + line.value + layout.LineBreak());
  }
  return edits.Text(layout.ChunkStart(index), layout.ChunkEnd(index));
}

std::string Preamble(const SourceLayout& layout, const Recipe& read, const Recipe& now) {
  LineEdits edits(layout);
  const std::string line = now.files ? "files = " + FilesValue(*now.files) : std::string();
  if (now.files != read.files) {
    if (read.filesKey && now.files) {
      edits.Replace(read.filesKey->valueRegion, FilesValue(*now.files));
    } else if (read.filesKey) {
      edits.Drop(SourceLayout::Line(read.filesKey->keyRegion));
    } else {
      edits.InsertFirst(line + layout.LineBreak() + layout.LineBreak());
    }
  }
  return edits.Text(0, layout.ChunkStart(0));
}

std::string FreshText(const Recipe& recipe, std::string_view lineBreak) {
  std::string text;
  if (recipe.files) {
    text += "files = " + FilesValue(*recipe.files) + std::string(lineBreak);
  }
  for (const RecipeStep& step : recipe.steps) {
    if (!text.empty()) {
      text += lineBreak;
    }
    text += FreshStep(step, lineBreak);
  }
  return text;
}

// The source with the recipe's changes made in place, or nothing where its layout does not
// allow that.
std::optional<std::string> EditedText(const Recipe& recipe) {
  std::string_view body = recipe.sourceText;
  const bool byteOrderMark = body.starts_with(kByteOrderMark);
  if (byteOrderMark) {
    body.remove_prefix(kByteOrderMark.size());
  }
  Recipe read;
  try {
    read = ParseRecipe(recipe.sourceText, "recipe");
  } catch (const Exception&) {
    return std::nullopt;
  }
  const SourceLayout layout(body, read);
  if (!layout.Plain()) {
    return std::nullopt;
  }
  std::string text(byteOrderMark ? kByteOrderMark : "");
  text += Preamble(layout, read, recipe);
  std::vector<bool> used(read.steps.size(), false);
  // Where the steps no longer follow each other as in the source, a blank line parts them.
  int follows = 0;  // the source step that may come next without one, or -1
  const std::size_t start = byteOrderMark ? kByteOrderMark.size() : 0;
  for (const RecipeStep& step : recipe.steps) {
    std::optional<std::size_t> from;
    for (std::size_t index = 0; index < read.steps.size() && step.header.begin.line != 0; ++index) {
      if (!used[index] && read.steps[index].header == step.header) {
        from = index;
        break;
      }
    }
    if (text.size() > start && !EndsWithLineBreak(text)) {
      text += layout.LineBreak();
    }
    if (text.size() > start && (!from || static_cast<int>(*from) != follows) &&
        !EndsWithBlankLine(text)) {
      text += layout.LineBreak();
    }
    if (from) {
      used[*from] = true;
      text += EditedStep(layout, *from, read.steps[*from], step);
      follows = static_cast<int>(*from) + 1;
    } else {
      text += FreshStep(step, layout.LineBreak());
      follows = -1;
    }
  }
  return text;
}

}  // namespace

RecipeText RecipeFileText(const Recipe& recipe) {
  RecipeText written;
  if (recipe.sourceText.empty()) {
    written.text = FreshText(recipe, "\n");
    return written;
  }
  const std::vector<std::string> comments = CommentsOf(recipe.sourceText);
  std::optional<std::string> edited = EditedText(recipe);
  if (edited) {
    try {
      if (!SaySame(ParseRecipe(*edited, "recipe"), recipe)) {
        edited.reset();
      }
    } catch (const Exception&) {
      edited.reset();
    }
  }
  if (edited) {
    written.text = std::move(*edited);
    written.droppedComments = Missing(comments, CommentsOf(written.text));
  } else {
    written.text = FreshText(recipe, "\n");
    written.droppedComments = comments;
    written.layoutKept = false;
  }
  return written;
}

void WriteRecipeFile(const std::filesystem::path& path, std::string_view text) {
  ReplacementFile file(path);
  file.Write(text);
  file.Commit();
}

}  // namespace vyx
