#include "TomlScreen.h"

#include "Utf8.h"

namespace vyx {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBareKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

class Screen {
 public:
  explicit Screen(std::string_view text) : text_(text) {}

  ScreenedText Run() {
    if (text_.starts_with(kByteOrderMark)) {
      // toml++ skips it before it reads a character.
      result_.ascii += kByteOrderMark;
      at_ = kByteOrderMark.size();
    }
    while (at_ < text_.size() && !result_.faultAt) {
      const char c = text_[at_];
      if (c == '#') {
        while (at_ < text_.size() && text_[at_] != '\n' && !result_.faultAt) {
          Take(true);
        }
      } else if (c == '"' || c == '\'') {
        String(c);
        lineStart_ = false;
      } else if (!IsAscii(c)) {
        Fault("a character beyond ASCII outside quotes; write texts in quotes");
      } else {
        Structure(c);
      }
    }
    return std::move(result_);
  }

 private:
  void Fault(std::string message) {
    result_.faultAt = TextPosition{line_, column_};
    result_.fault = std::move(message);
  }

  // One character into the screened text; one beyond ASCII becomes a letter where allowed.
  void Take(bool beyondAsciiAllowed) {
    const char c = text_[at_];
    if (IsAscii(c)) {
      result_.ascii += c;
      ++at_;
      if (c == '\n') {
        ++line_;
        column_ = 1;
      } else {
        ++column_;
      }
      return;
    }
    const std::size_t length = WellFormedSequenceLength(text_.substr(at_));
    if (length == 0) {
      Fault("the recipe is not UTF-8 text here");
      return;
    }
    if (!beyondAsciiAllowed) {
      Fault("a character beyond ASCII in a multi-line text; write such a text on one line");
      return;
    }
    result_.ascii += 'x';
    at_ += length;
    ++column_;
  }

  void String(char quote) {
    const std::string_view triple = quote == '"' ? "\"\"\"" : "'''";
    const bool multiLine = text_.substr(at_, 3) == triple;
    for (std::size_t i = 0; i < (multiLine ? 3u : 1u); ++i) {
      Take(false);
    }
    while (at_ < text_.size() && !result_.faultAt) {
      if (quote == '"' && text_[at_] == '\\') {
        Take(false);
        if (at_ < text_.size() && !result_.faultAt) {
          Take(false);  // an escape is ASCII; a backslash before another character is a fault
        }
      } else if (multiLine ? text_.substr(at_, 3) == triple : text_[at_] == quote) {
        for (std::size_t i = 0; i < (multiLine ? 3u : 1u); ++i) {
          Take(false);
        }
        return;
      } else if (!multiLine && text_[at_] == '\n') {
        return;  // an unclosed text, which toml++ reports
      } else {
        Take(!multiLine);
      }
    }
  }

  // A header's first key, or an inline table's (which may also be empty), must start here.
  void KeyMustFollow(std::size_t from, bool mayBeEmpty) {
    std::size_t next = from;
    while (next < text_.size() && (text_[next] == ' ' || text_[next] == '\t')) {
      ++next;
    }
    const bool key = next < text_.size() &&
                     (IsBareKeyCharacter(text_[next]) || text_[next] == '"' || text_[next] == '\'');
    if (!key && !(mayBeEmpty && next < text_.size() && text_[next] == '}')) {
      column_ += static_cast<int>(next - at_);
      Fault("a key must start here, such as step or name");
    }
  }

  void Structure(char c) {
    if (c == '\n') {
      lineStart_ = true;
    } else if (c == '[' || c == '{') {
      const bool header = c == '[' && lineStart_ && depth_ == 0;
      std::size_t after = at_ + 1;
      if (header && after < text_.size() && text_[after] == '[') {
        ++after;
      }
      if (header || c == '{') {
        KeyMustFollow(after, c == '{');
        if (result_.faultAt) {
          return;
        }
      }
      ++depth_;
      lineStart_ = false;
    } else if (c == ']' || c == '}') {
      depth_ = depth_ > 0 ? depth_ - 1 : 0;
      lineStart_ = false;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      lineStart_ = false;
    }
    Take(false);
  }

  std::string_view text_;
  ScreenedText result_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
  int depth_ = 0;  // open [ and { outside quotes
  bool lineStart_ = true;
};

}  // namespace

std::size_t ByteOffsetOf(std::string_view text, const TextPosition& place) {
  std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  for (int line = 1; line < place.line && at < text.size(); ++at) {
    line += text[at] == '\n' ? 1 : 0;
  }
  for (int column = 1; column < place.column && at < text.size(); ++column) {
    const std::size_t length = WellFormedSequenceLength(text.substr(at));
    at += length == 0 ? 1 : length;
  }
  return at;
}

namespace {

unsigned HexDigits(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) {
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value;
}

void AppendCodePoint(unsigned code, std::string& out) {
  std::u16string unit;
  if (code >= 0x10000) {
    code -= 0x10000;
    unit += static_cast<char16_t>(0xD800 + (code >> 10));
    unit += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  } else {
    unit += static_cast<char16_t>(code);
  }
  AppendUtf8(unit, out);
}

}  // namespace

ScreenedText ScreenForToml(std::string_view text) {
  return Screen(text).Run();
}

std::optional<std::string> StringFromSource(std::string_view text, const TextRegion& region) {
  const std::size_t begin = ByteOffsetOf(text, region.begin);
  const std::size_t end = ByteOffsetOf(text, region.end);
  if (end <= begin + 1 || end > text.size()) {
    return std::nullopt;
  }
  const std::string_view literal = text.substr(begin, end - begin);
  bool beyondAscii = false;
  for (const char c : literal) {
    beyondAscii = beyondAscii || !IsAscii(c);
  }
  const char quote = literal.front();
  if (!beyondAscii || (quote != '"' && quote != '\'') || literal.back() != quote) {
    return std::nullopt;
  }
  const std::string_view inside = literal.substr(1, literal.size() - 2);
  if (quote == '\'') {
    return std::string(inside);
  }
  // toml++ has read the same text with letters in place of the characters beyond ASCII, so
  // every escape here is one it accepted.
  std::string value;
  for (std::size_t at = 0; at < inside.size(); ++at) {
    if (inside[at] != '\\' || at + 1 == inside.size()) {
      value += inside[at];
      continue;
    }
    const char escape = inside[++at];
    switch (escape) {
      case 'b':
        value += '\b';
        break;
      case 't':
        value += '\t';
        break;
      case 'n':
        value += '\n';
        break;
      case 'f':
        value += '\f';
        break;
      case 'r':
        value += '\r';
        break;
      case 'u':
      case 'U': {
        const std::size_t digits = escape == 'u' ? 4 : 8;
        AppendCodePoint(HexDigits(inside.substr(at + 1, digits)), value);
        at += digits;
        break;
      }
      default:
        value += escape;  // \" and \\ stand for themselves
    }
  }
  return value;
}

}  // namespace vyx
