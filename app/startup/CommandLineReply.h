#pragma once

#include <string_view>

namespace vyx {

// Shows what a command line asked for (the help or the version) or what is wrong with it, to the
// standard output or, for a failure, the standard error. A Windows window program started from
// Explorer has no console and no redirected output, so there the text goes into a message box
// with the given title instead. The text is UTF-8.
void ReplyToCommandLine(std::string_view text, bool failure, std::string_view title);

}  // namespace vyx
