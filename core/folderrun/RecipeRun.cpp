#include "RecipeRun.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <set>

#include "DecimalText.h"
#include "Exception.h"
#include "FailureText.h"
#include "FileIdentity.h"
#include "FloatingPoint.h"
#include "MemoryLineDocument.h"
#include "OpenFileLimit.h"
#include "PathText.h"
#include "PendingReplacements.h"
#include "PreparedFiles.h"
#include "UnifiedDiff.h"
#include "Utf8.h"

namespace vyx {
namespace {

namespace fs = std::filesystem;

// The folders a run made in its output folder, so that a run that writes nothing takes them
// away again and leaves the output folder as it found it.
class MadeFolders {
 public:
  ~MadeFolders() {
    if (keep_) {
      return;
    }
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
      std::error_code error;
      fs::remove(*folder, error);  // only an empty folder goes
    }
  }

  // Makes the folder and the folders above it that are missing. Throws EFCreateError.
  void Make(const fs::path& folder) {
    if (folder.empty()) {
      return;
    }
    std::error_code error;
    if (fs::is_directory(folder, error)) {
      return;
    }
    Make(folder.parent_path());
    if (fs::create_directory(folder, error)) {
      made_.push_back(folder);
    } else if (error) {
      throw EFCreateError("Cannot create folder \"" + PathText(folder) + "\". " + error.message());
    }
  }

  void Keep() { keep_ = true; }

 private:
  std::vector<fs::path> made_;
  bool keep_ = false;
};

// The lines as they were before the run, for the diff: the first edit of each line has them.
std::vector<LineBefore> LinesBefore(const std::vector<StepEdit>& edits) {
  std::map<int, const std::u16string*> first;
  for (const StepEdit& edit : edits) {
    first.try_emplace(edit.line, &edit.before);
  }
  std::vector<LineBefore> before;
  before.reserve(first.size());
  for (const auto& [line, text] : first) {
    LineBefore& entry = before.emplace_back();
    entry.line = line;
    AppendUtf8(*text, entry.text);
  }
  return before;
}

class Run {
 public:
  Run(const Recipe& recipe, std::span<const SelectedFile> files, const RecipeRunOptions& options,
      RecipeRunObserver& observer)
      : recipe_(recipe), files_(files), options_(options), observer_(observer) {
    result_.steps.resize(recipe.steps.size());
  }

  RecipeRunResult Go() {
    if (!options_.dryRun) {
      RaiseOpenFileLimit();
    }
    if (options_.outFolder && !CheckOutputPlaces()) {
      result_.outcome = RunOutcome::Failed;
      return std::move(result_);
    }
    {
      PreparedFiles prepared(files_.size(), options_.workers,
                             [this](std::size_t index) { return Prepare(files_[index]); });
      for (std::size_t index = 0; index < files_.size(); ++index) {
        if (observer_.CancelRequested()) {
          pending_.DropAll();
          result_.outcome = RunOutcome::Cancelled;
          return std::move(result_);
        }
        observer_.FileStarts(index, files_.size(), files_[index]);
        Take(prepared.Take(index));
      }
    }
    CheckExpectations();
    if (!result_.failures.empty()) {
      pending_.DropAll();
      result_.outcome = RunOutcome::Failed;
      return std::move(result_);
    }
    if (options_.dryRun) {
      result_.outcome = RunOutcome::DryRun;
      return std::move(result_);
    }
    PutInPlace();
    return std::move(result_);
  }

 private:
  // With an output folder: no two files may go to one place, and no file may go onto itself.
  bool CheckOutputPlaces() {
    std::map<fs::path, const SelectedFile*> places;
    for (const SelectedFile& file : files_) {
      const fs::path target = *options_.outFolder / file.relative;
      const auto [place, added] = places.try_emplace(target, &file);
      if (!added) {
        result_.failures.push_back(PathText(place->second->path) + " and " + PathText(file.path) +
                                   " would both be written to " + PathText(target));
        continue;
      }
      const std::optional<FileIdentity> input = CurrentIdentity(file.path);
      const std::optional<FileIdentity> output = CurrentIdentity(target);
      if (input && output && input->volume == output->volume && input->file == output->file) {
        result_.failures.push_back(PathText(target) + " is " + PathText(file.path) +
                                   " itself: the output folder must not hold the files read");
      }
    }
    return result_.failures.empty();
  }

  // One file up to its new content beside its target; on a worker thread, so it touches
  // nothing of the run but what it returns (and the output folders, under their lock).
  PreparedFile Prepare(const SelectedFile& file) {
    PreparedFile prepared;
    FileRunReport& report = prepared.report;
    report.file = file;
    report.steps.resize(recipe_.steps.size());
    try {
      MemoryLineDocument document;
      const FileIdentity loaded = document.LoadFromFile(file.path);
      prepared.loaded = true;
      RecipeOnDocument done =
          RunRecipeSteps(document, recipe_, options_.dryRun || options_.keepEdits);
      report.steps = done.steps;
      if (done.failure) {
        report.failure = AppendFullStop(done.failure->message);
        report.failedStep = done.failure->step;
        report.failedLine = done.failure->line;
        return prepared;
      }
      report.changed = done.Changed();
      report.firstChangedLine = done.firstChangedLine;
      if (!report.changed) {
        return prepared;
      }
      if (options_.dryRun) {
        report.diff = UnifiedDiff(document, LinesBefore(done.edits), PathText(file.path));
      } else if (!failed_) {
        Write(document, file, loaded, prepared);
      }
      report.edits = std::move(done.edits);
    } catch (const std::exception&) {
      report.failure = FailureText(std::current_exception());
      prepared.replacement.reset();
      // As after the window's failure box: the next file starts from a clean state.
      SetFloatingPointEnvironment();
    }
    return prepared;
  }

  // A prepared file, in the order of the files.
  void Take(PreparedFile prepared) {
    const FileRunReport& report = prepared.report;
    result_.filesRead += prepared.loaded ? 1 : 0;
    result_.filesChanged += report.changed ? 1 : 0;
    Count(report.steps);
    if (report.Failed()) {
      result_.failures.push_back(FailureLine(recipe_, report));
      // Nothing will be put in place now: the contents already written go at once.
      failed_ = true;
      pending_.DropAll();
    } else if (prepared.replacement && result_.failures.empty()) {
      pending_.Adopt(prepared.target, prepared.expected, std::move(prepared.replacement));
    }
    observer_.FileDone(report);
  }

  void Count(const std::vector<StepCounts>& steps) {
    for (std::size_t index = 0; index < steps.size(); ++index) {
      StepTotals& totals = result_.steps[index];
      totals.found += steps[index].found;
      totals.changed += steps[index].changed;
      totals.files += steps[index].changed > 0 ? 1 : 0;
    }
  }

  // The new content goes beside its target; it is put in place only later.
  void Write(const LineDocument& document, const SelectedFile& file, const FileIdentity& loaded,
             PreparedFile& prepared) {
    prepared.target = file.path;
    prepared.expected = loaded;
    if (options_.outFolder) {
      prepared.target = *options_.outFolder / file.relative;
      prepared.expected.reset();  // what an earlier run left there is overwritten
      std::lock_guard lock(foldersLock_);
      folders_.Make(prepared.target.parent_path());
    }
    prepared.replacement = std::make_unique<ReplacementFile>(prepared.target, prepared.expected);
    // One piece and one write, without a writing thread: over the 3,000-file benchmark folder
    // on tmpfs that took the whole run from 1.39 s to 0.97 s (system time 0.63 s to 0.32 s), as
    // a thread per file cost more than most files' whole write.
    std::string content;
    document.AppendFileBytes(content);
    prepared.replacement->Write(content);
  }

  void CheckExpectations() {
    for (std::size_t index = 0; index < recipe_.steps.size(); ++index) {
      StepTotals& totals = result_.steps[index];
      const RecipeStep& step = recipe_.steps[index];
      if (totals.found < step.expect) {
        totals.expectationMet = false;
        result_.failures.push_back(ExpectationText(step, index, totals.found));
      }
    }
  }

  void PutInPlace() {
    // What can still fail is asked of every file before the first is put in place.
    try {
      pending_.FlushAll();
      pending_.CheckAllUnchanged();
    } catch (const std::exception&) {
      result_.failures.push_back(FailureText(std::current_exception()));
      pending_.DropAll();
      result_.outcome = RunOutcome::Failed;
      return;
    }
    const std::size_t count = pending_.Count();
    if (!observer_.WritesMayBegin(count)) {
      pending_.DropAll();
      result_.outcome = RunOutcome::Cancelled;
      return;
    }
    folders_.Keep();
    std::vector<fs::path> targets;
    targets.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
      targets.push_back(pending_.Target(index));
    }
    observer_.WritesBegin(count);
    const auto failure = pending_.CommitAll([&](std::size_t index) {
      result_.written.push_back(targets[index]);
      observer_.FileWritten(index, count, targets[index]);
    });
    if (!failure) {
      result_.outcome = RunOutcome::Written;
      return;
    }
    result_.outcome = failure->committed == 0 ? RunOutcome::Failed : RunOutcome::PartlyWritten;
    result_.failures.push_back(FailureText(failure->failure));
    result_.notWritten.assign(targets.begin() + static_cast<std::ptrdiff_t>(failure->committed),
                              targets.end());
  }

  const Recipe& recipe_;
  std::span<const SelectedFile> files_;
  const RecipeRunOptions& options_;
  RecipeRunObserver& observer_;
  RecipeRunResult result_;
  MadeFolders folders_;
  PendingReplacements pending_;
  std::atomic<bool> failed_{false};  // once a file failed, no further content is written
  std::mutex foldersLock_;
};

}  // namespace

std::string FailureLine(const Recipe& recipe, const FileRunReport& report) {
  std::string line = PathText(report.file.path);
  if (report.failedLine >= 0) {
    line += ':' + DecimalText(static_cast<long long>(report.failedLine) + 1);
  }
  line += ": ";
  if (report.failedStep && *report.failedStep < recipe.steps.size()) {
    line += StepLabel(recipe.steps[*report.failedStep], *report.failedStep) + ": ";
  }
  return line + report.failure;
}

std::string OutcomeText(const RecipeRunResult& result, const RecipeRunOptions& options) {
  const std::string read = DecimalText(static_cast<long long>(result.filesRead)) +
                           (result.filesRead == 1 ? " file" : " files") + " read, ";
  const std::string changed = DecimalText(static_cast<long long>(result.filesChanged));
  switch (result.outcome) {
    case RunOutcome::Written:
      if (result.filesChanged == 0) {
        return read + "none changed; nothing written";
      }
      return read + changed + " changed and " +
             (options.outFolder ? "written to " + PathText(*options.outFolder) : "written");
    case RunOutcome::DryRun:
      return read + changed + " would change; nothing written (dry run)";
    case RunOutcome::Failed:
    case RunOutcome::Cancelled:
      return read + "nothing written: every file is as it was";
    case RunOutcome::PartlyWritten:
      return read + "putting them in place failed part-way: " +
             DecimalText(static_cast<long long>(result.written.size())) + " written, " +
             DecimalText(static_cast<long long>(result.notWritten.size())) + " as they were";
  }
  return read;
}

std::vector<std::string> FilePatterns(const Recipe& recipe, std::span<const std::string> given) {
  if (!given.empty()) {
    return {given.begin(), given.end()};
  }
  if (recipe.files) {
    return *recipe.files;
  }
  return {"**/*.vyx"};
}

RecipeRunResult RunRecipe(const Recipe& recipe, std::span<const SelectedFile> files,
                          const RecipeRunOptions& options, RecipeRunObserver& observer) {
  return Run(recipe, files, options, observer).Go();
}

}  // namespace vyx
