#include <gtest/gtest.h>

#include "EditorCommandLine.h"

namespace vyx::testing {
namespace {

using Kind = EditorCommand::Kind;

TEST(EditorCommandLine, OneFileHelpOrVersion) {
  struct Case {
    QStringList arguments;
    Kind kind;
    QString fileOrFailure;
  };
  const Case cases[] = {
      {{}, Kind::Run, ""},
      {{"/data/a b.vyx"}, Kind::Run, "/data/a b.vyx"},
      {{"-"}, Kind::Run, "-"},
      {{"--", "-x.vyx"}, Kind::Run, "-x.vyx"},
      {{"--", "--version"}, Kind::Run, "--version"},
      {{"--version"}, Kind::Version, ""},
      {{"a.vyx", "--version", "--help"}, Kind::Help, ""},
      {{"-h"}, Kind::Help, ""},
      // Asked for the version, the program shows it, whatever else is wrong.
      {{"-x", "a.vyx", "b.vyx", "--version"}, Kind::Version, ""},
      {{"-x"}, Kind::Failure, "unknown option \"-x\""},
      {{"--version=2"}, Kind::Failure, "unknown option \"--version=2\""},
      {{"a.vyx", "b.vyx"}, Kind::Failure, "give one FILE at most, not 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const EditorCommand command = ParseEditorCommandLine(c.arguments);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.kind == Kind::Failure ? command.failure : command.file, c.fileOrFailure);
  }
}

TEST(EditorCommandLine, VersionIsTheProjectsVersion) {
  EXPECT_EQ(EditorVersionText(), "KT5_VYX_Editor " VYX_PROJECT_VERSION "\n");
  EXPECT_TRUE(EditorUsageText().startsWith("Usage: KT5_VYX_Editor [FILE]\n"));
  EXPECT_TRUE(EditorUsageText().contains("\n  --version "));
}

}  // namespace
}  // namespace vyx::testing
