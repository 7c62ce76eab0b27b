#include "PascalTokenizer.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "PascalKeywords.h"
#include "Utf8.h"

namespace vyx {
namespace {

// The layout of PascalState. The low two bits name the comment or directive that is still open.
constexpr PascalState kRangeMask = 0x3;
constexpr PascalState kInBraceComment = 1;
constexpr PascalState kInParenComment = 2;
constexpr PascalState kInDirective = 3;
constexpr PascalState kInAsm = 1u << 2;
constexpr PascalState kInProperty = 1u << 3;
constexpr PascalState kInExports = 1u << 4;
// Square brackets open inside a property declaration: the semicolons between the parameters of
// an array property do not end the declaration. Saturates at 15.
constexpr unsigned kBracketShift = 5;
constexpr PascalState kBracketMask = 0xFu << kBracketShift;
constexpr PascalState kMaxBracketDepth = 0xF;

enum class ByteClass : std::uint8_t {
  Space,
  WordStart,
  Digit,
  Quote,
  OpenBrace,
  OpenParen,
  Slash,
  Dollar,
  Hash,
  Colon,
  Less,
  Greater,
  Dot,
  Semicolon,
  OpenBracket,
  CloseBracket,
  OtherAscii,
  NonAscii,
};

constexpr std::array<ByteClass, 256> kByteClasses = [] {
  std::array<ByteClass, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    ByteClass k = ByteClass::OtherAscii;
    if (c <= 0x20 || c == 0x7F) {
      k = ByteClass::Space;
    } else if (c >= 0x80) {
      k = ByteClass::NonAscii;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      k = ByteClass::WordStart;
    } else if (c >= '0' && c <= '9') {
      k = ByteClass::Digit;
    }
    classes[static_cast<std::size_t>(c)] = k;
  }
  classes['\''] = ByteClass::Quote;
  classes['{'] = ByteClass::OpenBrace;
  classes['('] = ByteClass::OpenParen;
  classes['/'] = ByteClass::Slash;
  classes['$'] = ByteClass::Dollar;
  classes['#'] = ByteClass::Hash;
  classes[':'] = ByteClass::Colon;
  classes['<'] = ByteClass::Less;
  classes['>'] = ByteClass::Greater;
  classes['.'] = ByteClass::Dot;
  classes[';'] = ByteClass::Semicolon;
  classes['['] = ByteClass::OpenBracket;
  classes[']'] = ByteClass::CloseBracket;
  return classes;
}();

enum ByteTrait : std::uint8_t {
  kWordByte = 1,
  kDecimalDigit = 2,
  kHexDigit = 4,
};

constexpr std::array<std::uint8_t, 256> kByteTraits = [] {
  std::array<std::uint8_t, 256> traits{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t t = 0;
    const bool digit = c >= '0' && c <= '9';
    const bool hexLetter = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (digit || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      t |= kWordByte;
    }
    if (digit) {
      t |= kDecimalDigit;
    }
    if (digit || hexLetter) {
      t |= kHexDigit;
    }
    traits[static_cast<std::size_t>(c)] = t;
  }
  return traits;
}();

// Cuts one line into tokens and hands each to emit(kind, begin, end) with byte offsets, in order
// and without gaps. StyleLine and TokenizeLine differ only in what emit does with them.
template <typename Emit>
class Scanner {
 public:
  Scanner(std::string_view line, PascalState state, Emit& emit)
      : line_(line), size_(line.size()), state_(state), emit_(emit) {}

  PascalState Run() {
    std::size_t pos = 0;
    if ((state_ & kRangeMask) != 0 && size_ > 0) {
      pos = CloseRange(0, 0);
    }
    while (pos < size_) {
      pos = ScanToken(pos);
    }
    return state_;
  }

 private:
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(line_[i]); }
  // The byte after i, or NUL at the end of the line: every caller compares it with a printable
  // character.
  char Next(std::size_t i) const { return i + 1 < size_ ? line_[i + 1] : '\0'; }
  bool Has(std::size_t i, std::uint8_t trait) const {
    return i < size_ && (kByteTraits[Byte(i)] & trait) != 0;
  }
  std::size_t SkipWhile(std::size_t i, std::uint8_t trait) const {
    while (Has(i, trait)) {
      ++i;
    }
    return i;
  }
  bool InAsm() const { return (state_ & kInAsm) != 0; }

  // A token that is assembler when it stands inside an asm block.
  std::size_t Code(PascalToken kind, std::size_t begin, std::size_t end) {
    emit_(InAsm() ? PascalToken::Assembler : kind, begin, end);
    return end;
  }

  std::size_t ScanToken(std::size_t pos) {
    switch (kByteClasses[Byte(pos)]) {
      case ByteClass::Space:
        return ScanSpaces(pos);
      case ByteClass::WordStart:
        return ScanWord(pos);
      case ByteClass::Digit:
        return ScanNumber(pos);
      case ByteClass::Quote:
        return ScanString(pos);
      case ByteClass::OpenBrace:
        if (Next(pos) == '$') {
          state_ |= kInDirective;
          return CloseRange(pos, pos + 2);
        }
        state_ |= kInBraceComment;
        return CloseRange(pos, pos + 1);
      case ByteClass::OpenParen:
        if (Next(pos) == '*') {
          // Searching from after the star keeps "(*)" open, as the language has it.
          state_ |= kInParenComment;
          return CloseRange(pos, pos + 2);
        }
        return Code(PascalToken::Symbol, pos, pos + 1);
      case ByteClass::Slash:
        if (Next(pos) == '/') {
          emit_(PascalToken::Comment, pos, size_);
          return size_;
        }
        return Code(PascalToken::Symbol, pos, pos + 1);
      case ByteClass::Dollar:
        return Code(PascalToken::Hex, pos, SkipWhile(pos + 1, kHexDigit));
      case ByteClass::Hash:
        return Code(PascalToken::Char, pos, ScanCharCode(pos + 1));
      case ByteClass::Colon:
        return Symbol(pos, Next(pos) == '=');
      case ByteClass::Less:
        return Symbol(pos, Next(pos) == '=' || Next(pos) == '>');
      case ByteClass::Greater:
        return Symbol(pos, Next(pos) == '=');
      case ByteClass::Dot:
        return Symbol(pos, Next(pos) == '.');
      case ByteClass::Semicolon:
        if (!InAsm() && (state_ & kBracketMask) == 0) {
          state_ &= ~(kInProperty | kInExports);
        }
        return Code(PascalToken::Symbol, pos, pos + 1);
      case ByteClass::OpenBracket:
      case ByteClass::CloseBracket:
        if (!InAsm() && (state_ & kInProperty) != 0) {
          CountBracket(Byte(pos) == '[');
        }
        return Code(PascalToken::Symbol, pos, pos + 1);
      case ByteClass::OtherAscii:
        return Code(PascalToken::Symbol, pos, pos + 1);
      case ByteClass::NonAscii:
        return ScanNonAscii(pos);
    }
    return Code(PascalToken::Symbol, pos, pos + 1);
  }

  std::size_t Symbol(std::size_t pos, bool twoBytes) {
    return Code(PascalToken::Symbol, pos, pos + (twoBytes ? 2 : 1));
  }

  void CountBracket(bool opening) {
    PascalState depth = (state_ & kBracketMask) >> kBracketShift;
    if (opening && depth < kMaxBracketDepth) {
      ++depth;
    } else if (!opening && depth > 0) {
      --depth;
    }
    state_ = (state_ & ~kBracketMask) | (depth << kBracketShift);
  }

  // The comment or directive named in the state, begun at begin, up to its closing characters
  // (searched from searchFrom) or to the end of the line, where it stays open.
  std::size_t CloseRange(std::size_t begin, std::size_t searchFrom) {
    const PascalState range = state_ & kRangeMask;
    std::size_t end =
        range == kInParenComment ? FindParenClose(searchFrom) : FindBraceClose(searchFrom);
    if (end == kNotFound) {
      end = size_;
    } else {
      state_ &= ~kRangeMask;
    }
    emit_(range == kInDirective ? PascalToken::Directive : PascalToken::Comment, begin, end);
    return end;
  }

  std::size_t FindBraceClose(std::size_t from) const {
    const void* found = std::memchr(line_.data() + from, '}', size_ - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - line_.data()) + 1
                 : kNotFound;
  }

  std::size_t FindParenClose(std::size_t from) const {
    while (from < size_) {
      const void* found = std::memchr(line_.data() + from, '*', size_ - from);
      if (!found) {
        break;
      }
      const auto star = static_cast<std::size_t>(static_cast<const char*>(found) - line_.data());
      if (Next(star) == ')') {
        return star + 2;
      }
      from = star + 1;
    }
    return kNotFound;
  }

  // Blanks, tabs and every other control character, the two-byte C1 controls of UTF-8 included.
  std::size_t ScanSpaces(std::size_t pos) {
    std::size_t end = pos;
    while (end < size_) {
      if (kByteClasses[Byte(end)] == ByteClass::Space) {
        ++end;
      } else if (IsC1Control(end)) {
        end += 2;
      } else {
        break;
      }
    }
    emit_(PascalToken::Space, pos, end);
    return end;
  }

  bool IsC1Control(std::size_t i) const {
    return Byte(i) == 0xC2 && i + 1 < size_ && Byte(i + 1) >= 0x80 && Byte(i + 1) <= 0x9F;
  }

  // One character outside ASCII is one symbol, however many bytes it takes; a byte that starts
  // no well-formed sequence is a symbol of its own.
  std::size_t ScanNonAscii(std::size_t pos) {
    if (IsC1Control(pos)) {
      return ScanSpaces(pos);
    }
    const std::size_t length = WellFormedSequenceLength(line_.substr(pos));
    return Code(PascalToken::Symbol, pos, pos + (length == 0 ? 1 : length));
  }

  std::size_t ScanWord(std::size_t pos) {
    const std::size_t end = SkipWhile(pos + 1, kWordByte);
    // Key words are lower case: most words of a VYX file are not, and skip the lookup.
    const char first = line_[pos];
    const PascalWord meaning = first >= 'a' && first <= 'z'
                                   ? ClassifyPascalWord(line_.substr(pos, end - pos))
                                   : PascalWord::Identifier;
    if (InAsm()) {
      if (meaning == PascalWord::End) {
        state_ &= ~kInAsm;
        emit_(PascalToken::Key, pos, end);
      } else {
        emit_(PascalToken::Assembler, pos, end);
      }
      return end;
    }
    bool key = true;
    switch (meaning) {
      case PascalWord::Identifier:
        key = false;
        break;
      case PascalWord::Key:
      case PascalWord::End:
        break;
      case PascalWord::Asm:
        state_ |= kInAsm;
        break;
      case PascalWord::Property:
        state_ = (state_ & ~kBracketMask) | kInProperty;
        break;
      case PascalWord::Exports:
        state_ |= kInExports;
        break;
      case PascalWord::PropertyDirective:
        key = (state_ & kInProperty) != 0;
        break;
      case PascalWord::ExportsDirective:
        key = (state_ & kInExports) != 0;
        break;
      case PascalWord::PropertyOrExportsDirective:
        key = (state_ & (kInProperty | kInExports)) != 0;
        break;
    }
    emit_(key ? PascalToken::Key : PascalToken::Identifier, pos, end);
    return end;
  }

  // Digits, then a fraction only when a digit follows the point (so "1..5" is a range), then an
  // exponent only when a digit follows the e and its optional sign.
  std::size_t ScanNumber(std::size_t pos) {
    std::size_t end = SkipWhile(pos + 1, kDecimalDigit);
    PascalToken kind = PascalToken::Number;
    if (end < size_ && line_[end] == '.' && Has(end + 1, kDecimalDigit)) {
      end = SkipWhile(end + 2, kDecimalDigit);
      kind = PascalToken::Float;
    }
    if (end < size_ && (line_[end] == 'e' || line_[end] == 'E')) {
      std::size_t digits = end + 1;
      if (digits < size_ && (line_[digits] == '+' || line_[digits] == '-')) {
        ++digits;
      }
      if (Has(digits, kDecimalDigit)) {
        end = SkipWhile(digits + 1, kDecimalDigit);
        kind = PascalToken::Float;
      }
    }
    return Code(kind, pos, end);
  }

  // From a quote to the next single quote, two quotes in a row standing for one; an unclosed
  // string ends with its line.
  std::size_t ScanString(std::size_t pos) {
    std::size_t from = pos + 1;
    std::size_t end = size_;
    while (from < size_) {
      const void* found = std::memchr(line_.data() + from, '\'', size_ - from);
      if (!found) {
        break;
      }
      const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - line_.data());
      if (Next(quote) != '\'') {
        end = quote + 1;
        break;
      }
      from = quote + 2;
    }
    return Code(PascalToken::String, pos, end);
  }

  // After '#': decimal digits, hexadecimal letters and '$', as in #13, #$0D.
  std::size_t ScanCharCode(std::size_t i) const {
    while (i < size_ && (Has(i, kHexDigit) || line_[i] == '$')) {
      ++i;
    }
    return i;
  }

  std::string_view line_;
  std::size_t size_;
  PascalState state_;
  Emit& emit_;
};

struct StyleWriter {
  std::uint8_t* styles;
  void operator()(PascalToken kind, std::size_t begin, std::size_t end) const {
    std::memset(styles + begin, static_cast<int>(kind), end - begin);
  }
};

struct TokenCollector {
  std::string_view line;
  std::vector<PascalTokenText>& tokens;
  void operator()(PascalToken kind, std::size_t begin, std::size_t end) const {
    tokens.push_back({kind, std::string(line.substr(begin, end - begin))});
  }
};

}  // namespace

PascalState StyleLine(std::string_view line, PascalState state, std::span<std::uint8_t> styles) {
  assert(styles.size() == line.size());
  StyleWriter writer{styles.data()};
  return Scanner<StyleWriter>(line, state, writer).Run();
}

std::vector<PascalTokenText> TokenizeLine(std::string_view line, PascalState& state) {
  std::vector<PascalTokenText> tokens;
  TokenCollector collector{line, tokens};
  state = Scanner<TokenCollector>(line, state, collector).Run();
  return tokens;
}

}  // namespace vyx
