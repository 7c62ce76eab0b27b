#include "BatchRun.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "AppDir.h"
#include "BatchOptions.h"
#include "FailureText.h"
#include "FileAccess.h"
#include "FileJob.h"
#include "FloatingPoint.h"
#include "NumberReader.h"
#include "PathText.h"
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

BatchPlan MakePlan(const BatchOptions& options) {
  FieldTexts saved;
  if (options.useSettings) {
    ReadSettings(SettingsFileToRead(options), saved);
  }
  const bool useSaved = options.useSettings;
  BatchPlan plan;
  LocateTexts& locate = plan.job.locateTexts;
  locate.startBlock = Chosen(options.startBlock, saved.StartBlock, useSaved, "--start");
  locate.searchBlock = options.searchBlock || useSaved
                           ? Chosen(options.searchBlock, saved.SearchBlock, useSaved, "--inside")
                           : std::u16string();
  locate.endBlock = Chosen(options.endBlock, saved.EndBlock, useSaved, "--end");
  locate.searchText = Chosen(options.searchText, saved.SearchText, useSaved, "--search");
  RefuseEmpty(locate.startBlock, "--start");
  RefuseEmpty(locate.endBlock, "--end");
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
      break;
  }
  plan.job.dryRun = options.dryRun;
  plan.job.listEntries = options.verbose || options.action == ActionChoice::List;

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

std::string Report(const std::string& shownPath, const FileReport& report) {
  std::string text = shownPath + ": " + report.statusText;
  if (report.saved) {
    text += " Saved.";
  }
  text += '\n';
  text += report.listing;
  text += report.diff;
  return text;
}

}  // namespace

int RunBatch(std::span<const std::string> arguments, BatchOutput& out, BatchOutput& errors) {
  BatchPlan plan;
  try {
    const BatchOptions options = ParseBatchOptions(arguments);
    if (options.help) {
      out.Write(UsageText());
      return kExitAllProcessed;
    }
    plan = MakePlan(options);
  } catch (const UsageError& failure) {
    errors.Write(std::string(kProgramName) + ": " + failure.Message() + "\n\n" + UsageText());
    return kExitUsageError;
  }
  WarnOfFactorThatIsNoNumber(plan, errors);

  int status = kExitAllProcessed;
  for (const std::filesystem::path& file : plan.files) {
    const std::string shownPath = PathText(file);
    try {
      // Only one file's document lives at a time: the report holds just the lines found.
      const FileReport report = RunFileJob(plan.job, file);
      out.Write(Report(shownPath, report));
    } catch (const std::exception&) {
      // As after the window's failure box: the next file starts from a clean state.
      SetFloatingPointEnvironment();
      out.Flush();
      errors.Write(shownPath + ": " + FailureText(std::current_exception()) + "\n");
      status = kExitFileFailed;
    }
    out.Flush();
  }
  return status;
}

}  // namespace vyx
