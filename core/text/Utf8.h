#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyx {

// Length of the well-formed UTF-8 sequence that starts text (1 to 4), or 0 when the bytes there
// are not well-formed: a stray continuation byte, a sequence cut short, an overlong form, an
// encoded surrogate, a value above U+10FFFF, or one of the bytes C0, C1, F5 to FF.
std::size_t WellFormedSequenceLength(std::string_view text);

// UTF-16 to UTF-8. A surrogate without its partner becomes U+FFFD (EF BF BD), since UTF-8
// has no form for it.
void AppendUtf8(std::u16string_view text, std::string& out);

// UTF-16 to the storage form of the in-memory document: UTF-8, except that a surrogate without
// its partner keeps a three-byte form of its own (ED A0..BF xx), so that it reads back unchanged.
void AppendStorageUtf8(std::u16string_view text, std::string& out);

// Back to UTF-16 from text that is well-formed UTF-8 or in the storage form above. The input is
// trusted: it was checked when loaded or made by AppendStorageUtf8.
void AppendUtf16(std::string_view storage, std::u16string& out);

// How many of the text's first bytes, at most limit, end before a character starts: where UTF-8
// text can be cut near limit without splitting a character.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

// True when every byte of text belongs to a well-formed UTF-8 sequence.
bool IsWellFormedUtf8(std::string_view text);

// Text from outside (a command line, a console) as UTF-16: each byte that does not start a
// well-formed sequence becomes U+FFFD.
std::u16string Utf16ReplacingIllFormed(std::string_view text);

// True when storage-form text holds a lone surrogate, i.e. is not plain UTF-8.
bool HoldsLoneSurrogate(std::string_view storage);

// Storage-form text as well-formed UTF-8: each lone surrogate becomes EF BF BD.
void AppendWellFormed(std::string_view storage, std::string& out);

// Whether searching the UTF-8 of lines (as a document's ReadUtf8 gives it) for the text gives the
// same answers as searching their UTF-16. UTF-8 is self-synchronising, so a well-formed text
// occurs in a line's UTF-8 exactly where it occurs in its UTF-16, provided the UTF-8 is the
// line's exact form. It is, except that a lone surrogate in the line reads as U+FFFD: only a text
// holding U+FFFD could then match wrongly. A text with a lone surrogate has no UTF-8 form at all
// (and in UTF-16 can match half a pair).
bool SearchableAsUtf8(std::u16string_view text);

}  // namespace vyx
