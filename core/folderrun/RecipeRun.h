#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FileSelection.h"
#include "Recipe.h"
#include "RecipeSteps.h"

namespace vyx {

struct RecipeRunOptions {
  // Write nothing: each changed file gets its unified diff in its report instead.
  bool dryRun = false;
  // Write each changed file to this folder, at its relative place, instead of over itself.
  std::optional<std::filesystem::path> outFolder;
  // Keep every rewritten line of each file in its report (a preview of the run, line by line).
  bool keepEdits = false;
  // Threads that read and change files side by side; 1 does each file on the caller's thread.
  unsigned workers = 1;
};

// What became of one file.
struct FileRunReport {
  SelectedFile file;
  std::vector<StepCounts> steps;  // one per step; those after a failure found nothing
  bool changed = false;
  int firstChangedLine = -1;  // 0-based, or -1
  std::string diff;           // in a dry run, what writing it would change
  std::vector<StepEdit> edits;
  // A failure: its text for the user (with a full stop), and where it struck when a step did.
  std::string failure;
  std::optional<std::size_t> failedStep;
  int failedLine = -1;  // 0-based, or -1

  bool Failed() const { return !failure.empty(); }
};

// The failure of a file as one line for the user: "PATH:LINE: step 2 "name": failure." or
// "PATH: failure." when no step failed.
std::string FailureLine(const Recipe& recipe, const FileRunReport& report);

// A front end's view of a run: how far it has come and what became of each file, and the one
// moment where it can still stop the run with nothing written.
class RecipeRunObserver {
 public:
  virtual ~RecipeRunObserver() = default;
  // When the run comes to file index of count (with several workers it may be read already).
  virtual void FileStarts(std::size_t /*index*/, std::size_t /*count*/,
                          const SelectedFile& /*file*/) {}
  virtual void FileDone(const FileRunReport& /*report*/) {}
  // Asked before each file is read: true ends the run at once, with every file as it was.
  virtual bool CancelRequested() { return false; }
  // Asked once every new content is written beside its target, before the first is put in
  // place: false ends the run there, with every file as it was. An observer that can be told to
  // stop from another thread answers here and takes note that the writes begin in one step, so
  // that a stop is either in time or refused, never lost in between.
  virtual bool WritesMayBegin(std::size_t /*files*/) { return !CancelRequested(); }
  // The new contents are all written; from here on the run puts them in place and cannot be
  // cancelled.
  virtual void WritesBegin(std::size_t /*files*/) {}
  virtual void FileWritten(std::size_t /*index*/, std::size_t /*count*/,
                           const std::filesystem::path& /*written*/) {}
};

struct StepTotals {
  int files = 0;  // files in which the step changed a line
  long long found = 0;
  long long changed = 0;
  bool expectationMet = true;
};

enum class RunOutcome {
  Written,        // every changed file is in place (also when none changed)
  DryRun,         // nothing written, as asked
  Failed,         // nothing written: a file, an expectation or a write failed before the first
                  // file was put in place
  Cancelled,      // nothing written: the front end asked to stop
  PartlyWritten,  // putting the files in place failed part-way: see written and notWritten
};

struct RecipeRunResult {
  RunOutcome outcome = RunOutcome::Written;
  std::vector<StepTotals> steps;
  std::size_t filesRead = 0;
  std::size_t filesChanged = 0;
  // For the user, one line each: the files that failed (FailureLine), the unmet expectations,
  // the failure that stopped the writes.
  std::vector<std::string> failures;
  // The files in place, in order; after a failure part-way also those that kept their old
  // content.
  std::vector<std::filesystem::path> written;
  std::vector<std::filesystem::path> notWritten;
};

// How the run ended, for the user: "3 files read, 2 changed and written", "... would change;
// nothing written (dry run)", "...: nothing written: every file is as it was", and so on.
std::string OutcomeText(const RecipeRunResult& result, const RecipeRunOptions& options);

// The patterns that pick a folder's files: the ones given (the command line's --include), else
// the recipe's files, else "*.vyx" at every depth.
std::vector<std::string> FilePatterns(const Recipe& recipe, std::span<const std::string> given);

// Runs the recipe on each file in turn, all or nothing: every changed file's new content is
// computed and written completely beside its target (the file itself, or its place in the
// output folder) before any file is put in place, and a failure anywhere before that (a file
// that does not load, a floating-point failure, an unmet expectation, a full disk while
// writing, another program's change to a file since it was read) leaves every file as it was.
// Each file is dropped once its new content is written beside it, so memory holds one file per
// worker. Files no step changes are not written. The observer hears of the files in their order,
// on the caller's thread, whatever the number of workers. The recipe must have no
// RecipeProblems. This is the one run of both front ends; they add only their views.
RecipeRunResult RunRecipe(const Recipe& recipe, std::span<const SelectedFile> files,
                          const RecipeRunOptions& options, RecipeRunObserver& observer);

}  // namespace vyx
