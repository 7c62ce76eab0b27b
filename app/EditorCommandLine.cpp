#include "EditorCommandLine.h"

#include "CommandLineReply.h"
#include "ProgramVersion.h"

namespace vyx {
namespace {

constexpr std::string_view kProgramName = "KT5_VYX_Editor";
constexpr int kExitAnswered = 0;
constexpr int kExitUsageError = 2;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void Reply(const QString& text, bool failure) {
  const QByteArray utf8 = text.toUtf8();
  ReplyToCommandLine(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                     failure, kProgramName);
}

}  // namespace

EditorCommand ParseEditorCommandLine(const QStringList& arguments) {
  bool help = false;
  bool version = false;
  QString failure;
  QStringList files;
  bool onlyFiles = false;
  for (const QString& argument : arguments) {
    if (onlyFiles || argument.size() < 2 || !argument.startsWith(u'-')) {
      files << argument;
    } else if (argument == QLatin1String("--")) {
      onlyFiles = true;
    } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      help = true;
    } else if (argument == QLatin1String("--version")) {
      version = true;
    } else if (failure.isEmpty()) {
      failure = QStringLiteral("unknown option \"%1\"").arg(argument);
    }
  }
  if (help) {
    return {EditorCommand::Kind::Help, {}, {}};
  }
  if (version) {
    return {EditorCommand::Kind::Version, {}, {}};
  }
  if (failure.isEmpty() && files.size() > 1) {
    failure = QStringLiteral("give one FILE at most, not %1").arg(files.size());
  }
  if (!failure.isEmpty()) {
    return {EditorCommand::Kind::Failure, {}, failure};
  }
  return {EditorCommand::Kind::Run, files.isEmpty() ? QString() : files.constFirst(), {}};
}

QString EditorUsageText() {
  return QStringLiteral(R"(Usage: KT5_VYX_Editor [FILE]

Opens the editor for batch edits in VYX data files. With FILE, its full path goes into
"Path To File" and the file is loaded at once, as "Load File" loads it; a file that cannot be
loaded is reported as there. This is what opening a .vyx file with the editor from a file
manager does.

Options:
  --help     show this text
  --version  show the program's version

Qt's own options, such as -style NAME or -platform NAME, are understood as well. After "--"
every argument is a FILE.
)");
}

QString EditorVersionText() {
  return QStringLiteral("%1 %2\n").arg(Text(kProgramName), Text(kProgramVersion));
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  switch (ParseEditorCommandLine(arguments).kind) {
    case EditorCommand::Kind::Help:
      Reply(EditorUsageText(), false);
      return kExitAnswered;
    case EditorCommand::Kind::Version:
      Reply(EditorVersionText(), false);
      return kExitAnswered;
    case EditorCommand::Kind::Run:
    case EditorCommand::Kind::Failure:
      break;
  }
  return std::nullopt;
}

int ReportCommandLineFailure(const QString& failure) {
  Reply(QStringLiteral("%1: %2\n\n").arg(Text(kProgramName), failure) + EditorUsageText(), true);
  return kExitUsageError;
}

}  // namespace vyx
