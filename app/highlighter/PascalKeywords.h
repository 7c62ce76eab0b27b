#pragma once

#include <cstdint>
#include <string_view>

namespace vyx {

// What a word means to the tokenizer. Key words count only in lower case, exactly as listed;
// every other spelling is an identifier.
enum class PascalWord : std::uint8_t {
  Identifier,  // not on the word list
  Key,         // a reserved word or directive that is a key word everywhere
  // Key words that also change the context of the words after them.
  Asm,
  End,
  Property,
  Exports,
  // Directives that are key words only inside a property or an exports declaration, and
  // identifiers everywhere else (they are common field and variable names).
  PropertyDirective,
  ExportsDirective,
  PropertyOrExportsDirective,
};

// The meaning of word, which consists of identifier characters only.
PascalWord ClassifyPascalWord(std::string_view word);

}  // namespace vyx
