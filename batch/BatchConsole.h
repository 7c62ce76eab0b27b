#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BatchOutput.h"

namespace vyx {

// The arguments after the program name, as UTF-8. On Windows they are taken from the UTF-16
// command line, so that any text typed in a console arrives whole; argv there is in the ANSI
// code page and would turn other characters into "?".
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The standard output and error streams. On Windows a console gets the text as UTF-16, which
// shows every character whatever the console's code page; a pipe or file gets the UTF-8 bytes.
std::unique_ptr<BatchOutput> StandardOutput();
std::unique_ptr<BatchOutput> StandardError();

}  // namespace vyx
