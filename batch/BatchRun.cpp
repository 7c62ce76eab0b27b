#include "BatchRun.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppDir.h"
#include "BatchOptions.h"
#include "FailureText.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "FileJob.h"
#include "FloatingPoint.h"
#include "InterruptedSave.h"
#include "NumberReader.h"
#include "PathText.h"
#include "RecipeBatch.h"
#include "SettingsFile.h"
#include "Utf8.h"

namespace vyx {
namespace {

constexpr std::string_view kProgramName = "KT5_VYX_Batch";

struct BatchPlan {
  FileJob job;
  std::vector<std::filesystem::path> files;
};

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

std::filesystem::path SettingsFileToRead(const BatchOptions& options) {
  std::filesystem::path file = options.settingsFile;
  if (file.empty()) {
    InitApplicationDirectory();
    file = SettingsFilePath();
    if (file.empty()) {
      throw UsageError(
          "the folder of this program is unknown; name the settings file with --settings=PATH");
    }
  }
  // The window starts from its own texts when it finds no settings; a batch run that did the
  // same after a mistyped path would change many files with texts nobody chose.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw UsageError("there is no settings file \"" + FullPathName(file) + "\"");
  }
  return file;
}

// The text given on the command line, else the saved one.
std::u16string Chosen(const std::optional<std::u16string>& given, const std::u16string& saved,
                      bool useSaved, std::string_view option) {
  if (given) {
    return *given;
  }
  if (!useSaved) {
    throw UsageError(std::string(option) + " is missing");
  }
  // A value in an INI file has no CR or LF, but may hold U+2028 like any other character.
  if (saved.find(u'\u2028') != std::u16string::npos) {
    throw UsageError("the saved text for " + std::string(option) + " holds a line break");
  }
  return saved;
}

void RefuseEmpty(const std::u16string& text, std::string_view option) {
  // The window's Locate does nothing at all without these texts.
  if (text.empty()) {
    throw UsageError("the text of " + std::string(option) + " is empty; nothing could be found");
  }
}

// Where blocks end: --end TEXT or --end-at-bracket as given, else as the settings say.
void ChooseBlockEnd(const BatchOptions& options, const FieldTexts& saved, bool savedEndReadable,
                    const std::filesystem::path& settingsFile, LocateTexts& locate) {
  if (options.endAtBracket || options.endBlock) {
    locate.endAtBracket = options.endAtBracket;
  } else if (!options.useSettings) {
    throw UsageError("give --end TEXT or --end-at-bracket");
  } else if (!savedEndReadable) {
    // Which rule the user chose is unknown, and the two find different lines.
    throw UsageError("the settings file \"" + FullPathName(settingsFile) + "\" holds " +
                     Utf8(kEndAtBracketKey) +
                     " with a value other than 1 or 0; give --end TEXT or --end-at-bracket");
  } else {
    locate.endAtBracket = saved.EndAtBracket;
  }
  if (!locate.endAtBracket) {
    locate.endBlock = Chosen(options.endBlock, saved.EndBlock, options.useSettings, "--end");
  }
}

// Only --restore-interrupted and files: nothing but the restoring is asked for.
bool OnlyRestores(const BatchOptions& options) {
  return options.restoreInterrupted && options.action == ActionChoice::None &&
         !options.useSettings && !options.startBlock && !options.searchBlock && !options.endBlock &&
         !options.endAtBracket && !options.searchText;
}

BatchPlan MakePlan(const BatchOptions& options) {
  if (!options.includes.empty() || options.outFolder) {
    throw UsageError("--include and --out work only with --recipe");
  }
  if (options.restoreInterrupted && options.dryRun) {
    throw UsageError(
        "--restore-interrupted writes the files it restores, which --dry-run must not do");
  }
  if (OnlyRestores(options)) {
    if (options.files.empty()) {
      throw UsageError("no file given");
    }
    BatchPlan plan;
    plan.job.restoreInterrupted = true;
    plan.job.restoreOnly = true;
    plan.files = options.files;
    return plan;
  }
  FieldTexts saved;
  std::filesystem::path settingsFile;
  bool savedEndReadable = true;
  if (options.useSettings) {
    settingsFile = SettingsFileToRead(options);
    const std::vector<std::u16string_view> unreadable = ReadSettings(settingsFile, saved);
    savedEndReadable =
        std::find(unreadable.begin(), unreadable.end(), kEndAtBracketKey) == unreadable.end();
  }
  const bool useSaved = options.useSettings;
  BatchPlan plan;
  LocateTexts& locate = plan.job.locateTexts;
  locate.startBlock = Chosen(options.startBlock, saved.StartBlock, useSaved, "--start");
  locate.searchBlock = options.searchBlock || useSaved
                           ? Chosen(options.searchBlock, saved.SearchBlock, useSaved, "--inside")
                           : std::u16string();
  ChooseBlockEnd(options, saved, savedEndReadable, settingsFile, locate);
  locate.searchText = Chosen(options.searchText, saved.SearchText, useSaved, "--search");
  RefuseEmpty(locate.startBlock, "--start");
  if (!locate.endAtBracket) {
    RefuseEmpty(locate.endBlock, "--end");
  }
  RefuseEmpty(locate.searchText, "--search");
  plan.job.applyTexts.searchText = locate.searchText;

  switch (options.action) {
    case ActionChoice::None:
      throw UsageError("say what to do: --replace TEXT, --multiply FACTOR or --list");
    case ActionChoice::List:
      break;
    case ActionChoice::Replace:
    case ActionChoice::ReplaceFromSettings:
      if (options.action == ActionChoice::ReplaceFromSettings && !useSaved) {
        throw UsageError("--replace-from-settings needs --settings");
      }
      plan.job.action = ApplyAction::Replace;
      plan.job.applyTexts.replaceText =
          Chosen(options.replaceText, saved.ReplaceText, useSaved, "--replace");
      break;
    case ActionChoice::Multiply:
    case ActionChoice::MultiplyFromSettings:
      if (options.action == ActionChoice::MultiplyFromSettings && !useSaved) {
        throw UsageError("--multiply-from-settings needs --settings");
      }
      plan.job.action = ApplyAction::Multiply;
      plan.job.applyTexts.multiplyVal =
          Chosen(options.multiplyVal, saved.MultiplyVal, useSaved, "--multiply");
      // The window shows its products before they are saved; a script would turn every number
      // into 0 and still end with success.
      if (!options.allowZeroFactor && !IsMultiplierNumber(plan.job.applyTexts.multiplyVal)) {
        throw UsageError("the factor \"" + Utf8(plan.job.applyTexts.multiplyVal) +
                         "\" is not a number (--allow-zero-factor counts it as 0, as the editor "
                         "does)");
      }
      break;
  }
  plan.job.dryRun = options.dryRun;
  plan.job.listEntries = options.verbose || options.action == ActionChoice::List;
  plan.job.restoreInterrupted = options.restoreInterrupted;

  plan.files = options.files;
  if (plan.files.empty() && useSaved && !saved.FilePath.empty()) {
    plan.files.push_back(PathFromText(Utf8(saved.FilePath)));
  }
  if (plan.files.empty()) {
    throw UsageError("no file given");
  }
  return plan;
}

void WarnOfFactorThatIsNoNumber(const BatchPlan& plan, BatchOutput& errors) {
  if (plan.job.action == ApplyAction::Multiply &&
      !IsMultiplierNumber(plan.job.applyTexts.multiplyVal)) {
    errors.Write(std::string(kProgramName) + ": warning: the factor \"" +
                 Utf8(plan.job.applyTexts.multiplyVal) +
                 "\" counts as 0, so every number multiplied becomes 0\n");
  }
}

// The lines a multiply wrote 0 on, or would write it on in a dry run, for standard error: no
// more than the first few dozen by number, which is enough to find the mistake.
std::string NoNumberWarning(const std::string& shownPath, const FileReport& report) {
  constexpr std::size_t kShownLines = 50;
  const std::vector<int>& lines = report.noNumberLines;
  if (lines.empty()) {
    return {};
  }
  std::string text = shownPath + ": warning: " + std::to_string(lines.size()) +
                     " of the lines found have no number after the search text (line";
  text += lines.size() == 1 ? " " : "s ";
  for (std::size_t i = 0; i < std::min(lines.size(), kShownLines); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(lines[i] + 1);
  }
  if (lines.size() > kShownLines) {
    text += " and " + std::to_string(lines.size() - kShownLines) + " more";
  }
  return text + "); the multiply writes 0 there\n";
}

std::string Report(const std::string& shownPath, const FileJob& job, const FileReport& report) {
  std::string text = shownPath + ":";
  if (report.restored) {
    text += " Restored the content from before the interrupted save.";
  } else if (job.restoreOnly) {
    text += " No interrupted save.";
  }
  if (!job.restoreOnly) {
    text += " " + report.statusText;
  }
  if (report.saved) {
    text += " Saved.";
  } else if (report.stoppedAtUnclosedBlock && job.action != ApplyAction::None && !job.dryRun) {
    text += " Not saved.";
  }
  text += '\n';
  text += report.listing;
  text += report.diff;
  return text;
}

// What became of one file: its report, or the failure's text.
struct FileOutcome {
  FileReport report;
  std::string failure;
  std::exception_ptr otherFailure;  // not a std::exception: passed on as it came
};

FileOutcome RunOneFile(const FileJob& job, const std::filesystem::path& file) {
  FileOutcome outcome;
  try {
    outcome.report = RunFileJob(job, file);
  } catch (const EInterruptedSave& interrupted) {
    outcome.failure = AppendFullStop(interrupted.Message()) +
                      " --restore-interrupted puts back the content it had before that save, "
                      "kept in " +
                      FullPathName(interrupted.Backup()) + ".";
  } catch (const std::exception&) {
    outcome.failure = FailureText(std::current_exception());
    // As after the window's failure box: the next file starts from a clean state.
    SetFloatingPointEnvironment();
  } catch (...) {
    outcome.otherFailure = std::current_exception();
  }
  return outcome;
}

// Two names of one file: the same file on the same volume (through a symbolic or a hard link
// alike), or, for a file that cannot be asked (a missing one), the same path once dots are
// resolved.
std::string FileKey(const std::filesystem::path& file) {
  if (const std::optional<FileIdentity> identity = CurrentIdentity(file)) {
    return std::to_string(identity->volume) + ':' + std::to_string(identity->file);
  }
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
  return '/' + PathText(error ? file.lexically_normal() : resolved);
}

// Runs the job on up to kAhead files at once (fewer on fewer cores), each file once, and hands
// the outcomes out in the order of the files: twenty files of 5 MB take 0.19 s so and 0.41 s one
// after another (the whole tool, medians of 10 interleaved runs), as each save waits for its
// disk. A file is started only after every earlier name of the same file is done, so that each
// run sees what the run before it saved, as one after the other would. The workers' one
// hand-off is the list of outcomes under one lock; they stay at most kAhead files ahead of the
// reader, so that only that many files' memory is in use.
class FileRuns {
 public:
  FileRuns(const FileJob& job, const std::vector<std::filesystem::path>& files)
      : job_(job), files_(files), outcomes_(files.size()), done_(files.size(), false) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto workers = std::min({std::size_t{cores}, files.size(), kAhead});
    if (workers <= 1) {
      return;  // one at a time, on the reader's own thread
    }
    std::map<std::string, std::size_t> lastOfSameFile;
    earlierOfSameFile_.assign(files.size(), kNone);
    for (std::size_t index = 0; index < files.size(); ++index) {
      const auto [place, added] = lastOfSameFile.try_emplace(FileKey(files[index]), index);
      if (!added) {
        earlierOfSameFile_[index] = place->second;
        place->second = index;
      }
    }
    for (std::size_t worker = 0; worker < workers; ++worker) {
      threads_.emplace_back([this] { Work(); });
    }
  }

  ~FileRuns() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }

  FileRuns(const FileRuns&) = delete;
  FileRuns& operator=(const FileRuns&) = delete;

  // Waits for the file's outcome; files are taken in order.
  FileOutcome Take(std::size_t index) {
    if (threads_.empty()) {
      return RunOneFile(job_, files_[index]);
    }
    std::unique_lock lock(mutex_);
    taken_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return done_[index]; });
    return std::move(outcomes_[index]);
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kAhead = 4;

  void Work() {
    SetFloatingPointEnvironment();
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [&] {
        return stopping_ || next_ >= files_.size() || (next_ < taken_ + kAhead && MayStart(next_));
      });
      if (stopping_ || next_ >= files_.size()) {
        return;
      }
      const std::size_t index = next_++;
      lock.unlock();
      FileOutcome outcome = RunOneFile(job_, files_[index]);
      lock.lock();
      outcomes_[index] = std::move(outcome);
      done_[index] = true;
      changed_.notify_all();
    }
  }

  bool MayStart(std::size_t index) const {
    const std::size_t earlier = earlierOfSameFile_[index];
    return earlier == kNone || done_[earlier];
  }

  const FileJob& job_;
  const std::vector<std::filesystem::path>& files_;
  std::vector<FileOutcome> outcomes_;
  std::vector<bool> done_;
  std::vector<std::size_t> earlierOfSameFile_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};

}  // namespace

int RunBatch(std::span<const std::string> arguments, BatchOutput& out, BatchOutput& errors) {
  BatchPlan plan;
  try {
    const BatchOptions options = ParseBatchOptions(arguments);
    if (options.help) {
      out.Write(UsageText());
      return kExitAllProcessed;
    }
    if (options.version) {
      out.Write(VersionText());
      return kExitAllProcessed;
    }
    if (options.recipe) {
      return RunRecipeBatch(options, out, errors);
    }
    plan = MakePlan(options);
  } catch (const UsageError& failure) {
    errors.Write(std::string(kProgramName) + ": " + failure.Message() + "\n\n" + UsageText());
    return kExitUsageError;
  }
  WarnOfFactorThatIsNoNumber(plan, errors);

  int status = kExitAllProcessed;
  FileRuns runs(plan.job, plan.files);
  for (std::size_t index = 0; index < plan.files.size(); ++index) {
    const std::string shownPath = ShownPath(plan.files[index]);
    FileOutcome outcome = runs.Take(index);
    if (outcome.otherFailure) {
      std::rethrow_exception(outcome.otherFailure);
    }
    if (outcome.failure.empty()) {
      out.Write(Report(shownPath, plan.job, outcome.report));
      if (outcome.report.stoppedAtUnclosedBlock) {
        status = kExitFileFailed;
      }
      if (const std::string warning = NoNumberWarning(shownPath, outcome.report);
          !warning.empty()) {
        out.Flush();
        errors.Write(warning);
      }
    } else {
      out.Flush();
      errors.Write(shownPath + ": " + outcome.failure + "\n");
      status = kExitFileFailed;
    }
    out.Flush();
  }
  return status;
}

}  // namespace vyx
