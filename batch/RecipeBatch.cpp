#include "RecipeBatch.h"

#include <charconv>
#include <chrono>
#include <string>
#include <vector>

#include "DecimalText.h"
#include "Exception.h"
#include "FailureText.h"
#include "FileSelection.h"
#include "FolderListing.h"
#include "PathPattern.h"
#include "PathText.h"
#include "RecipeFile.h"
#include "RecipeRun.h"
#include "RecipeSummary.h"

namespace vyx {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRecipeFault = 2;

void RefuseSingleEditOptions(const BatchOptions& options) {
  const std::pair<bool, const char*> singleEdit[] = {
      {options.startBlock.has_value(), "--start"},
      {options.searchBlock.has_value(), "--inside"},
      {options.endBlock.has_value(), "--end"},
      {options.endAtBracket, "--end-at-bracket"},
      {options.searchText.has_value(), "--search"},
      {options.replaceText.has_value(), "--replace"},
      {options.multiplyVal.has_value(), "--multiply"},
      {options.action == ActionChoice::List, "--list"},
      {options.action == ActionChoice::ReplaceFromSettings, "--replace-from-settings"},
      {options.action == ActionChoice::MultiplyFromSettings, "--multiply-from-settings"},
      {options.useSettings, "--settings"},
      {options.allowZeroFactor, "--allow-zero-factor"},
      {options.restoreInterrupted, "--restore-interrupted"},
  };
  for (const auto& [given, name] : singleEdit) {
    if (given) {
      throw UsageError(std::string("--recipe cannot be combined with ") + name +
                       ": the recipe's steps say what to find and what to do");
    }
  }
  for (const std::string& pattern : options.includes) {
    if (std::optional<std::string> problem = PathPattern::Problem(pattern)) {
      throw UsageError("--include: " + *problem);
    }
  }
  if (options.files.empty()) {
    throw UsageError("no file or folder given");
  }
}

std::vector<std::filesystem::path> PathsToRun(const BatchOptions& options) {
  if (!ExpandsWildcardArguments()) {
    return options.files;
  }
  std::vector<std::filesystem::path> paths;
  for (const std::filesystem::path& argument : options.files) {
    for (std::filesystem::path& path : ExpandWildcards(argument)) {
      paths.push_back(std::move(path));
    }
  }
  return paths;
}

std::string Seconds(std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 2);
  return std::string(text, end.ptr) + " s";
}

// The view of a batch run: a line per file when asked for, the diffs of a dry run.
class BatchView final : public RecipeRunObserver {
 public:
  BatchView(const BatchOptions& options, BatchOutput& out) : options_(options), out_(out) {}

  void FileDone(const FileRunReport& report) override {
    std::string text;
    if (options_.verbose) {
      text += PathText(report.file.path) + ": ";
      if (report.Failed()) {
        text += "failed.\n";
      } else {
        int found = 0;
        int changed = 0;
        for (const StepCounts& counts : report.steps) {
          found += counts.found;
          changed += counts.changed;
        }
        text += DecimalText(found) + (found == 1 ? " line" : " lines") + " found, " +
                DecimalText(changed) + " changed.\n";
      }
    }
    text += report.diff;
    if (!text.empty()) {
      out_.Write(text);
      out_.Flush();
    }
  }

 private:
  const BatchOptions& options_;
  BatchOutput& out_;
};

}  // namespace

int RunRecipeBatch(const BatchOptions& options, BatchOutput& out, BatchOutput& errors) {
  const auto started = std::chrono::steady_clock::now();
  RefuseSingleEditOptions(options);
  Recipe recipe;
  try {
    recipe = ReadRecipeFile(*options.recipe);
  } catch (const ERecipeError& failure) {
    errors.Write(failure.Message() + "\nKT5_VYX_Batch: the recipe cannot run; no file was read\n");
    return kExitRecipeFault;
  } catch (const Exception& failure) {
    errors.Write("KT5_VYX_Batch: " + AppendFullStop(failure.Message()) + "\n");
    return kExitRecipeFault;
  }

  std::vector<SelectedFile> files;
  try {
    const std::vector<std::string> patterns = FilePatterns(recipe, options.includes);
    files = SelectFiles(PathsToRun(options), patterns);
    if (files.empty()) {
      std::string shown;
      for (const std::string& pattern : patterns) {
        shown += (shown.empty() ? "" : ", ") + pattern;
      }
      throw Exception("no file matches " + shown);
    }
  } catch (const Exception& failure) {
    errors.Write("KT5_VYX_Batch: " + AppendFullStop(failure.Message()) + "\n");
    return kExitFailed;
  }

  RecipeRunOptions runOptions;
  runOptions.dryRun = options.dryRun;
  runOptions.outFolder = options.outFolder;
  // Two files at a time: over the 3,000-file benchmark folder pinned to two cores, the written
  // run went from 896 to 643 ms on tmpfs (1.2 s from 2.4-2.8 s on this machine's shared disk)
  // and the dry run from 735 to 566 ms (bench/RecipeRunBenchmark.cpp, 5 runs each).
  runOptions.workers = 2;
  BatchView view(options, out);
  const RecipeRunResult result = RunRecipe(recipe, files, runOptions, view);

  out.Write(RecipeSummaryTable(recipe, result));
  out.Write(OutcomeText(result, runOptions) + ", in " +
            Seconds(std::chrono::steady_clock::now() - started) + ".\n");
  out.Flush();
  std::string failures;
  for (const std::string& failure : result.failures) {
    failures += failure + "\n";
  }
  for (const std::filesystem::path& kept : result.notWritten) {
    failures += PathText(kept) + ": not written; it is as it was.\n";
  }
  errors.Write(failures);
  const bool done = result.outcome == RunOutcome::Written || result.outcome == RunOutcome::DryRun;
  return done ? kExitDone : kExitFailed;
}

}  // namespace vyx
