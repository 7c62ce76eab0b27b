#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Exception.h"

namespace vyx {

// What the user asked for on the command line, before the settings file (if any) fills the
// texts that were not given.
enum class ActionChoice {
  None,
  Replace,
  Multiply,
  List,
  ReplaceFromSettings,
  MultiplyFromSettings,
};

struct BatchOptions {
  // The window's field texts; empty when not given, which is not the same as given empty.
  std::optional<std::u16string> startBlock;
  std::optional<std::u16string> searchBlock;
  std::optional<std::u16string> endBlock;
  std::optional<std::u16string> searchText;
  std::optional<std::u16string> replaceText;
  std::optional<std::u16string> multiplyVal;
  // Blocks end at their closing bracket, in place of an end text.
  bool endAtBracket = false;

  ActionChoice action = ActionChoice::None;
  bool dryRun = false;
  bool verbose = false;
  bool help = false;
  // Put back the content from before an interrupted save first (InterruptedSave.h).
  bool restoreInterrupted = false;
  bool version = false;

  bool useSettings = false;
  // The settings file given with --settings=PATH; empty for the one beside the program.
  std::filesystem::path settingsFile;

  // A multiply whose factor is no number counts it as 0, as the window does, instead of refusing.
  bool allowZeroFactor = false;

  // A recipe of many edits instead of the one edit of the texts above, with the patterns that
  // pick a folder's files in place of the recipe's and a folder to write the changed files to.
  std::optional<std::filesystem::path> recipe;
  std::vector<std::string> includes;
  std::optional<std::filesystem::path> outFolder;

  std::vector<std::filesystem::path> files;
};

// A command line that cannot be run; the message says why, for the user.
class UsageError : public Exception {
  using Exception::Exception;
};

// Reads the arguments that follow the program name. The texts are taken exactly, leading and
// trailing blanks included; they must be UTF-8 and hold no line break. Throws UsageError.
// Whether the texts are enough to run is decided once the settings are known.
BatchOptions ParseBatchOptions(std::span<const std::string> arguments);

// The help text, ending with a line break.
std::string UsageText();

// The program's name and version on one line, ending with a line break.
std::string VersionText();

}  // namespace vyx
