#pragma once

namespace vyx {

// A run that puts many files in place at once holds each new content open until the end, one
// descriptor per changed file. Raises this process's limit of open files as far as the system
// lets it (Linux: the soft limit to the hard one, often 1024 to many thousands); where the
// system has no such low limit (Windows), does nothing.
void RaiseOpenFileLimit();

}  // namespace vyx
