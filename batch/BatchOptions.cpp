#include "BatchOptions.h"

#include <string_view>

#include "PathText.h"
#include "ProgramVersion.h"
#include "Utf8.h"

namespace vyx {
namespace {

struct TextOption {
  std::string_view name;
  // A pointer to member, so that one loop can fill whichever field the option names.
  std::optional<std::u16string> BatchOptions::*text;
  ActionChoice action;  // None for the block and search texts
};

// --replace and --multiply bring a text and choose the action at once, while the other four leave
// the action alone.
constexpr TextOption kTextOptions[] = {
    {"--start", &BatchOptions::startBlock, ActionChoice::None},
    {"--inside", &BatchOptions::searchBlock, ActionChoice::None},
    {"--end", &BatchOptions::endBlock, ActionChoice::None},
    {"--search", &BatchOptions::searchText, ActionChoice::None},
    {"--replace", &BatchOptions::replaceText, ActionChoice::Replace},
    {"--multiply", &BatchOptions::multiplyVal, ActionChoice::Multiply},
};

struct ActionOption {
  std::string_view name;
  ActionChoice action;
};

// These choose an action without a text, so a value after "=" is refused for them.
constexpr ActionOption kActionOptions[] = {
    {"--list", ActionChoice::List},
    {"--replace-from-settings", ActionChoice::ReplaceFromSettings},
    {"--multiply-from-settings", ActionChoice::MultiplyFromSettings},
};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The argument's bytes as UTF-16, refused when they are not UTF-8 or hold a line break: no line
// of a loaded file can contain one, and a replacement holding one would split its line on save.
std::u16string ArgumentText(std::string_view bytes, std::string_view option) {
  // Checked before the conversion, so that a bad argument is reported to the user rather than
  // searched for in an altered form.
  if (!IsWellFormedUtf8(bytes)) {
    throw UsageError("the text of " + std::string(option) + " is not valid UTF-8");
  }
  std::u16string text;
  AppendUtf16(bytes, text);
  if (text.find_first_of(u"\r\n\u2028") != std::u16string::npos) {
    throw UsageError("the text of " + std::string(option) +
                     " holds a line break; each text must fit on one line");
  }
  return text;
}

std::string Utf8Argument(std::string_view bytes, std::string_view option) {
  if (!IsWellFormedUtf8(bytes)) {
    throw UsageError("the text of " + std::string(option) + " is not valid UTF-8");
  }
  return std::string(bytes);
}

void ChooseAction(BatchOptions& options, ActionChoice action) {
  // None stands for "not chosen yet", so repeating an action is refused too: "--list --list" fails
  // like "--list --replace x".
  if (options.action != ActionChoice::None) {
    throw UsageError(
        "give only one of --replace, --multiply, --list, --replace-from-settings and "
        "--multiply-from-settings");
  }
  options.action = action;
}

// Splits "--name=value" into its two halves; the value is absent without "=".
std::string_view NameOf(std::string_view argument, std::optional<std::string_view>& value) {
  // Only the first "=" splits: "--search=a=b" gives the name "--search" and the value "a=b".
  // "--start=" gives an empty value, which is not the same as an absent one.
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) {
    value.reset();
    return argument;
  }
  value = argument.substr(equals + 1);
  return argument.substr(0, equals);
}

}  // namespace

BatchOptions ParseBatchOptions(std::span<const std::string> arguments) {
  BatchOptions options;
  bool onlyFiles = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (onlyFiles || argument.size() < 2 || argument[0] != '-') {
      options.files.push_back(PathFromText(argument));
      continue;
    }
    if (argument == "--") {
      onlyFiles = true;
      continue;
    }
    std::optional<std::string_view> value;
    const std::string_view name = NameOf(argument, value);

    bool known = false;
    for (const TextOption& option : kTextOptions) {
      if (name != option.name) {
        continue;
      }
      known = true;
      if (!value) {
        // The next argument is the text whatever it looks like, so a text may begin with "-".
        if (index + 1 == arguments.size()) {
          throw UsageError(std::string(name) + " needs a text");
        }
        value = arguments[++index];
      }
      std::optional<std::u16string>& text = options.*option.text;
      if (text) {
        throw UsageError(std::string(name) + " is given more than once");
      }
      text = ArgumentText(*value, name);
      if (option.action != ActionChoice::None) {
        ChooseAction(options, option.action);
      }
    }
    for (const ActionOption& option : kActionOptions) {
      if (name == option.name) {
        known = true;
        if (value) {
          throw UsageError(std::string(name) + " takes no text");
        }
        ChooseAction(options, option.action);
      }
    }
    if (known) {
      continue;
    }

    if (name == "--recipe" || name == "--include" || name == "--out") {
      if (!value) {
        if (index + 1 == arguments.size()) {
          throw UsageError(std::string(name) + " needs " +
                           (name == "--include" ? "a pattern"
                            : name == "--out"   ? "a folder"
                                                : "a file"));
        }
        value = arguments[++index];
      }
      if (name == "--include") {
        options.includes.push_back(Utf8Argument(*value, name));
        continue;
      }
      std::optional<std::filesystem::path>& path =
          name == "--recipe" ? options.recipe : options.outFolder;
      if (path) {
        throw UsageError(std::string(name) + " is given more than once");
      }
      if (value->empty()) {
        throw UsageError(std::string(name) + " needs " + (name == "--out" ? "a folder" : "a file"));
      }
      path = PathFromText(*value);
      continue;
    }

    bool* flag = nullptr;
    if (name == "--allow-zero-factor") {
      flag = &options.allowZeroFactor;
    } else if (name == "--end-at-bracket") {
      flag = &options.endAtBracket;
    } else if (name == "--dry-run") {
      flag = &options.dryRun;
    } else if (name == "--verbose") {
      flag = &options.verbose;
    } else if (name == "--help" || name == "-h") {
      flag = &options.help;
    } else if (name == "--restore-interrupted") {
      flag = &options.restoreInterrupted;
    } else if (name == "--version") {
      flag = &options.version;
    }
    if (flag != nullptr) {
      if (value) {
        throw UsageError(std::string(name) + " takes no text");
      }
      *flag = true;
    } else if (name == "--settings") {
      if (options.useSettings) {
        throw UsageError("--settings is given more than once");
      }
      // The path only with "=": a separate argument could as well be the first file.
      if (value && value->empty()) {
        throw UsageError("--settings= needs a path");
      }
      options.useSettings = true;
      if (value) {
        options.settingsFile = PathFromText(*value);
      }
    } else {
      throw UsageError("unknown option " + Quoted(argument));
    }
  }
  if (options.endAtBracket && options.endBlock) {
    throw UsageError("give --end TEXT or --end-at-bracket, not both");
  }
  return options;
}

std::string UsageText() {
  return R"(Usage: KT5_VYX_Batch --start TEXT [--inside TEXT] (--end TEXT | --end-at-bracket)
                     --search TEXT (--replace TEXT | --multiply FACTOR | --list)
                     [--dry-run] [--verbose] [--settings[=PATH]] [--restore-interrupted]
                     [--allow-zero-factor] FILE...
       KT5_VYX_Batch --restore-interrupted FILE...
       KT5_VYX_Batch --recipe FILE [--include GLOB]... [--dry-run] [--out DIR] [--verbose]
                     PATH...

Does to each FILE in turn what the editor's Load, Locate, Apply and Save buttons do with the
same texts, and saves the same bytes. Files are processed one after another; a file that fails
is left as it was, and the others are still processed.

Blocks and lines to find (exact, case-sensitive texts; blanks at either end count):
  --start TEXT       a block begins at a line that contains TEXT
  --inside TEXT      the block must contain TEXT, from its start line on (default: any block)
  --end TEXT         the block ends at a later line that contains TEXT
  --end-at-bracket   instead, the block ends at the line with the bracket that closes the first
                     of ( [ { from its start line on (not counting brackets in '...' or "..."
                     or after //), and --inside TEXT must be on one of its lines; the next
                     block is looked for from the line after. A block that is not closed
                     stops the search, and the status says at which line it starts
  --search TEXT      the lines inside such blocks that contain TEXT are found

What to do with the lines found (exactly one):
  --replace TEXT     replace every occurrence of the search text by TEXT
  --multiply FACTOR  multiply the first number after the search text by FACTOR ("." as the
                     decimal separator; a FACTOR that is no number, such as 0,5, is refused)
  --list             only show the lines found, as "N: line"; nothing is written
  --replace-from-settings, --multiply-from-settings
                     replace or multiply with the text or factor from the settings file

Other options:
  --dry-run          write nothing; show what would change in each file as a unified diff
  --verbose          also show the lines found in each file
  --settings[=PATH]  start from the seven texts that the editor keeps in its settings file, and
                     its choice that blocks end at their closing bracket, or from PATH. That
                     file is KT5_VYX_Editor.ini beside this program where its folder may be
                     written or already holds it, otherwise in the folder KT5_VYX_Editor of the
                     user's settings folder (~/.config, or %APPDATA% on Windows): the editor's
                     own file when both programs lie in one folder. The options above override
                     them (--end TEXT and --end-at-bracket both override the saved choice); the
                     saved file path is used when no FILE is given.
  --restore-interrupted
                     where a save of a FILE was cut off (killed, a crash, a power loss) while
                     it rewrote the file in place, put back the content it had before that save
                     from the backup beside it, then do the job on that content; given without
                     texts and action, only put it back. Without this option such a file fails
                     and stays as it is
  --allow-zero-factor
                     count a FACTOR that is no number as 0, as the editor does
  --help             show this text
  --version          show the program's version

A recipe (a TOML file of [[step]] tables, see the README) makes many edits in one run:
  --recipe FILE      run the recipe's steps, in order, on every file; each PATH is a file or a
                     folder, whose files at any depth are taken when they match the recipe's
                     files patterns (default: *.vyx), in path order
  --include GLOB     take the files that match GLOB instead ("**" any folders, "*" and "?" within
                     a name); may be given more than once
  --out DIR          write each changed file to DIR, at its place below the PATH folder it was
                     found in, and leave the files read as they are
  --dry-run          write nothing; show the unified diff of every file that would change
  --verbose          also show one line per file
All or nothing: no file is put in place until every changed file is completely written beside
it; any failure leaves every file as it was. A summary table per step ends the output.

A text may also be given as --OPTION=TEXT. The argument after an option is always its text, even
when it begins with "-". After "--" every argument is a FILE.

Output: for each file a line with its path and the editor's status text, for example
"a.vyx: Done (3 of 2). Saved."; a file is saved only when lines were found. A file in which
the search stopped at a block that is not closed is not changed ("Not saved.") and counts as
failed. Failures go to the standard error output, with the path in front.
Exit status: 0 when every file was processed, 1 when any file failed, 2 for a usage error.
)";
}

std::string VersionText() {
  return "KT5_VYX_Batch " + std::string(kProgramVersion) + "\n";
}

}  // namespace vyx
