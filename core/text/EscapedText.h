#pragma once

#include <string>
#include <string_view>

namespace vyx {

// Text to be shown on one line of a message or a listing, such as a file's name: every
// character that would break the line or change how the rest reads is written as an escape,
// and everything else stays as it is.
//
// - Tab, LF and CR become \t, \n and \r; every other C0 control and DEL becomes \xNN.
// - A byte that is not part of well-formed UTF-8 (a Linux name may hold any byte) becomes \xNN,
//   so the result is always well-formed UTF-8.
// - The C1 controls (U+0080 to U+009F), the line and paragraph separators (U+2028, U+2029) and
//   the bidirectional embedding, override and isolate controls (U+202A to U+202E, U+2066 to
//   U+2069) become \uNNNN.
// NN and NNNN are upper-case hexadecimal digits. A backslash stays a backslash: it separates
// the folders of a Windows path.
std::string EscapedText(std::string_view text);

}  // namespace vyx
