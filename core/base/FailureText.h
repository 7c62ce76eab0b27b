#pragma once

#include <exception>
#include <string>

namespace vyx {

// What the user is told of a failure (the window's failure box, the batch tool's error output): its
// message, or, when it carries nested failures, the innermost one that has a message, with a full
// stop added under AppendFullStop's rule.
std::string FailureText(std::exception_ptr failure);

// Adds "." unless the text is empty or already ends in a character whose code is at most that of
// "." (so ".", ",", "-", ")", "!" and a blank get none).
std::string AppendFullStop(std::string text);

}  // namespace vyx
