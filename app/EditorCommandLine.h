#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vyx {

// What the editor's command line asks for: KT5_VYX_Editor [--help | --version] [FILE].
struct EditorCommand {
  enum class Kind { Run, Help, Version, Failure };
  Kind kind = Kind::Run;
  QString file;     // Run: the file to load at start-up; empty for none
  QString failure;  // Failure: what is wrong, for the user
};

// Reads the arguments that follow the program's name, once Qt has taken out its own (-style and
// the like). --help, then --version, wins over anything else given with it; any other argument
// that begins with "-" is an unknown option, except "-" itself and every argument after "--".
// At most one FILE.
EditorCommand ParseEditorCommandLine(const QStringList& arguments);

// The help text and the version line, each ending with a line break.
QString EditorUsageText();
QString EditorVersionText();

// Answers --help and --version from the raw arguments before the application object exists, so
// that they need no display; the exit status when it answered. Anything else is left for
// ParseEditorCommandLine after Qt has taken out its options.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

// Shows a failure of the command line with the usage text; the exit status to end with.
int ReportCommandLineFailure(const QString& failure);

}  // namespace vyx
