#pragma once

#include "BatchOptions.h"
#include "BatchOutput.h"

namespace vyx {

// The batch program with --recipe: reads the recipe (a fault ends the run with status 2 before
// any file is read), takes the files of the paths given and runs the recipe over them, all or
// nothing. Reports as it goes on out (one line per file with --verbose, each diff in a dry run),
// failures on errors, and ends with the summary table. Returns the exit status: 0 when the run
// wrote what it had to (or would have, in a dry run), 1 when anything failed. Throws UsageError
// for a command line that cannot be run.
int RunRecipeBatch(const BatchOptions& options, BatchOutput& out, BatchOutput& errors);

}  // namespace vyx
