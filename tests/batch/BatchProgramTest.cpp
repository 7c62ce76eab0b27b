// The built KT5_VYX_Batch program, run as a child process on files in a scratch folder.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <limits.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <thread>

#include <string>
#include <vector>

#include "ApplyRules.h"
#include "BatchFixtures.h"
#include "FieldTexts.h"
#include "FloatingPoint.h"
#include "MemoryLineDocument.h"
#include "ResultCollector.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "SystemReasons.h"
#include "Utf8.h"
#include "VyxGenerator.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kHalve = {
    "--start",  "TAmmunitionDescriptor", "--inside",   "'WTYP_SMG'", "--end", "]",
    "--search", "PorteeMaximale = ",     "--multiply", "0.5"};

std::vector<std::string> Plus(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

class BatchProgramTest : public ::testing::Test {
 protected:
  ProgramRun Run(const std::vector<std::string>& arguments) {
    return RunProgram(program_, arguments, output_.Path());
  }
  std::string Path(std::string_view name) const { return (folder_ / name).string(); }
  std::string Write(std::string_view name, std::string_view bytes) {
    WriteBytes(folder_ / name, bytes);
    return Path(name);
  }

  fs::path program_ = VYX_BATCH_PROGRAM;
  ScratchFolder folder_;
  ScratchFolder output_;
};

TEST_F(BatchProgramTest, SavesWhatTheWindowSavesAndReportsEachFile) {
  const std::string first = Write("first.vyx", kFixture);
  const std::string second = Write("second.vyx", kFixture);
  const ProgramRun run = Run(Plus(kHalve, {first, second}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, first + ": Done (3 of 2). Saved.\n" + second + ": Done (3 of 2). Saved.\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(ReadBytes(first), kFixtureHalved);
  EXPECT_EQ(ReadBytes(second), kFixtureHalved);
  EXPECT_EQ(folder_.FileCount(), 2);
}

// Several files at once on all cores, against the same files done one program run each, in
// turn: the same reports in the same order, the same bytes in the files.
TEST_F(BatchProgramTest, ManyFilesComeOutAsIfDoneOneAfterAnother) {
  ScratchFolder serialFolder;
  const std::string big = GenerateVyxText(3'000'000, 5);
  std::vector<std::string> names = {"big.vyx",  "one.vyx", "missing.vyx", "bad.vyx", "two.vyx",
                                    "none.vyx", "one.vyx", "link.vyx",    "big.vyx", "two.vyx"};
  for (const fs::path& folder : {folder_.Path(), serialFolder.Path()}) {
    WriteBytes(folder / "big.vyx", big);
    WriteBytes(folder / "one.vyx", kFixture);
    WriteBytes(folder / "two.vyx", kFixture);
    WriteBytes(folder / "bad.vyx", "export \xFF\xFE");
    WriteBytes(folder / "none.vyx", "nothing to find\n");
    // A second name of the same file (a hard link: Windows has them for any user).
    fs::create_hard_link(folder / "two.vyx", folder / "link.vyx");
  }
  std::vector<std::string> arguments = kHalve;
  for (const std::string& name : names) {
    arguments.push_back(Path(name));
  }
  const ProgramRun together = Run(arguments);

  std::string out;
  std::string errors;
  for (const std::string& name : names) {
    const ProgramRun alone = Run(Plus(kHalve, {(serialFolder.Path() / name).string()}));
    out += Replaced(alone.out, serialFolder.Path().string(), folder_.Path().string());
    errors += Replaced(alone.errors, serialFolder.Path().string(), folder_.Path().string());
  }
  EXPECT_EQ(together.exitStatus, 1);
  EXPECT_EQ(together.out, out);
  EXPECT_EQ(together.errors, errors);
  EXPECT_NE(together.out.find("one.vyx: Done (3 of 2). Saved.\n"), std::string::npos);
  for (const char* name : {"big.vyx", "one.vyx", "two.vyx", "bad.vyx", "none.vyx"}) {
    EXPECT_TRUE(ReadBytes(folder_ / name) == ReadBytes(serialFolder.Path() / name)) << name;
  }
}

TEST_F(BatchProgramTest, SavesTheSameBytesAsTheCorePathOnAGeneratedFile) {
  const std::string text = GenerateVyxText(2'000'000, 3);
  const std::string file = Write("big.vyx", text);
  const ProgramRun run = Run({"--start", "TAmmunitionDescriptor", "--end", "]", "--search",
                              "PorteeMaximale                    = ", "--multiply", "1.1", file});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;

  SetFloatingPointEnvironment();
  MemoryLineDocument document;
  document.LoadFromFile(Write("expected.vyx", text));
  ResultCollector view(document, false);
  LocateBlocks(document,
               {u"TAmmunitionDescriptor", u"", u"]", u"PorteeMaximale                    = "},
               view);
  ASSERT_GT(view.Lines().size(), 500u);
  ApplyToLines(document, view.Lines(), ApplyAction::Multiply,
               {u"PorteeMaximale                    = ", u"", u"1.1"});
  document.SaveToFile(Path("expected.vyx"));
  EXPECT_TRUE(ReadBytes(file) == ReadBytes(Path("expected.vyx")));
}

TEST_F(BatchProgramTest, GoesOnPastAFailingFileAndLeavesItUntouched) {
  const std::string good1 = Write("1.vyx", kFixture);
  const std::string broken =
      "\xFF\xFE"
      "T\0A\0";  // UTF-16 is no UTF-8
  const std::string bad = Write("2.vyx", broken);
  const std::string good3 = Write("3.vyx", kFixture);
  const std::string missing = Path("4.vyx");
  const ProgramRun run = Run(Plus(kHalve, {good1, bad, good3, missing}));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, good1 + ": Done (3 of 2). Saved.\n" + good3 + ": Done (3 of 2). Saved.\n");
  EXPECT_EQ(run.errors,
            bad +
                ": No mapping for the Unicode character exists in the target multi-byte code "
                "page.\n" +
                missing + ": Cannot open file \"" + missing + "\". " + NoSuchFileReason() + ".\n");
  EXPECT_EQ(ReadBytes(good1), kFixtureHalved);
  EXPECT_EQ(ReadBytes(bad), broken);
  EXPECT_EQ(ReadBytes(good3), kFixtureHalved);
  EXPECT_EQ(folder_.FileCount(), 3);
}

#ifndef _WIN32
// Another program appends to the file as soon as the batch program has read it: the batch
// program must fail that file and leave the appended lines where they are.
TEST_F(BatchProgramTest, AFileChangedWhileItIsWorkedOnFailsAndKeepsTheOtherProgramsWrite) {
  const std::string text = GenerateVyxText(3'000'000, 5);
  const std::string file = Write("big.vyx", text);
  const std::string appended = "\nappended by another program\n";
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_CLOSE_NOWRITE), 0);
  std::thread otherProgram([&] {
    alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
    if (::read(watch, event, sizeof event) > 0) {
      std::FILE* out = std::fopen(file.c_str(), "ab");
      std::fputs(appended.c_str(), out);
      std::fclose(out);
    }
  });
  const ProgramRun run = Run({"--start", "TAmmunitionDescriptor", "--end", "]", "--search",
                              "PorteeMaximale                    = ", "--multiply", "1.1", file});
  otherProgram.join();
  ::close(watch);

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.errors,
            file + ": " + file + " was changed by another program since it was loaded.\n");
  EXPECT_TRUE(ReadBytes(file) == text + appended);
  EXPECT_EQ(folder_.FileCount(), 1);
}
#endif

TEST_F(BatchProgramTest, AFloatingPointFailureLeavesTheFileUntouchedAndTheNextStartsClean) {
  // 1e4000 times 1e1000 overflows; the next file's products are exact again.
  const std::string overflowing =
      "TAmmunitionDescriptor 'WTYP_SMG'\nPorteeMaximale = 1\nPorteeMaximale = 1e4000\n]";
  const std::string bad = Write("bad.vyx", overflowing);
  const std::string good =
      Write("good.vyx", "TAmmunitionDescriptor 'WTYP_SMG'\nPorteeMaximale = 3\n]");
  const ProgramRun run = Run({"--start=TAmmunitionDescriptor", "--end=]",
                              "--search=PorteeMaximale = ", "--multiply=1e1000", bad, good});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, bad + ": Floating point overflow.\n");
  EXPECT_EQ(ReadBytes(bad), overflowing);
  EXPECT_EQ(ReadBytes(good),
            "\xEF\xBB\xBFTAmmunitionDescriptor 'WTYP_SMG'\r\nPorteeMaximale = 3E1000\r\n]");
}

TEST_F(BatchProgramTest, DryRunWritesNothingAndShowsTheDiff) {
  const std::string file = Write("a.vyx", kFixture);
  const ProgramRun run = Run(Plus(kHalve, {"--dry-run", file}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(ReadBytes(file), kFixture);
  EXPECT_EQ(folder_.FileCount(), 1);
  EXPECT_EQ(run.out, file + ": Done (3 of 2).\n" + FixtureHalvedDiff(file));
}

TEST_F(BatchProgramTest, ListAndVerboseShowTheLinesFound) {
  const std::string file = Write("a.vyx", kFixture);
  ProgramRun run = Run({"--start", "TAmmunitionDescriptor", "--inside", "'WTYP_SMG'", "--end", "]",
                        "--search", "PorteeMaximale = ", "--list", file});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, file + ": Done (3 of 2).\n" + std::string(kFixtureEntries));
  EXPECT_EQ(ReadBytes(file), kFixture);

  run = Run(Plus(kHalve, {"--verbose", file}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, file + ": Done (3 of 2). Saved.\n" + std::string(kFixtureEntries));
}

TEST_F(BatchProgramTest, TextsKeepTheirBlanks) {
  // With the blank after "=" the search text only matches the second line.
  const std::string file = Write("a.vyx", "start\nA = 5\nA =5\nend");
  const ProgramRun run =
      Run({"--start", "start", "--end", "end", "--search", "A = ", "--replace", " B  ", file});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, file + ": Done (1 of 1). Saved.\n");
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBFstart\r\n B  5\r\nA =5\r\nend");
}

TEST_F(BatchProgramTest, AFactorThatIsNoNumberCountsAsZeroWithAWarning) {
  const std::string file = Write("a.vyx", "start\nA = 5\nend");
  const ProgramRun run =
      Run({"--start", "start", "--end", "end", "--search", "A", "--multiply", "0,5", file});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors,
            "KT5_VYX_Batch: warning: the factor \"0,5\" counts as 0, so every number multiplied "
            "becomes 0\n");
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBFstart\r\nA = 0\r\nend");

  // A factor of 0 written as a number is what the user asked for: no warning.
  Write("a.vyx", "start\nA = 5\nend");
  const ProgramRun zero =
      Run({"--start", "start", "--end", "end", "--search", "A", "--multiply", "0", file});
  EXPECT_EQ(zero.exitStatus, 0);
  EXPECT_EQ(zero.errors, "");
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBFstart\r\nA = 0\r\nend");
}

TEST_F(BatchProgramTest, ReplaysTheWindowsSettings) {
  const std::string file = Write("a.vyx", kFixture);
  FieldTexts saved;
  saved.FilePath = std::u16string(file.begin(), file.end());  // an ASCII path
  saved.StartBlock = u"TAmmunitionDescriptor";
  saved.SearchBlock = u"'WTYP_SMG'";
  saved.EndBlock = u"]";
  saved.SearchText = u"PorteeMaximale = ";
  saved.ReplaceText = u"Range = ";
  saved.MultiplyVal = u"0.5";
  const fs::path settings = folder_ / "saved.ini";
  WriteSettings(settings, saved);

  // Everything from the settings, the file included.
  ProgramRun run = Run({"--settings=" + settings.string(), "--multiply-from-settings"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, file + ": Done (3 of 2). Saved.\n");
  EXPECT_EQ(ReadBytes(file), kFixtureHalved);

  // The command line overrides single texts and the file.
  const std::string other = Write("b.vyx", kFixture);
  run = Run({"--settings=" + settings.string(), "--inside", "", "--replace-from-settings", other});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, other + ": Done (3 of 3). Saved.\n");  // every block qualifies now
  const std::string expected =
      "\xEF\xBB\xBF" +
      Replaced(Replaced(std::string(kFixture), "\n", "\r\n"), "PorteeMaximale = ", "Range = ");
  EXPECT_EQ(ReadBytes(other), expected);
}

TEST_F(BatchProgramTest, FindsTheSettingsBesideItself) {
  // A copy of the program in a folder of its own, with the window's settings file beside it.
  const fs::path copy = folder_ / "KT5_VYX_Batch";
  fs::copy_file(program_, copy);
  FieldTexts saved;  // the window's initial texts, but a factor of 2
  saved.SearchText = u"PorteeMaximale                    = ";
  saved.MultiplyVal = u"2";
  WriteSettings(folder_ / "KT5_VYX_Editor.ini", saved);
  const std::string before = "export A is TAmmunitionDescriptor\n    " + Utf8(saved.SearchBlock) +
                             "\n    " + Utf8(saved.SearchText) + "((500) * Metre)\n]";
  const std::string file = Write("a.vyx", before);
  program_ = copy;
  const ProgramRun run = Run({"--settings", "--multiply-from-settings", file});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(ReadBytes(file),
            "\xEF\xBB\xBF" + Replaced(Replaced(before, "\n", "\r\n"), "500", "1000"));
}

TEST_F(BatchProgramTest, RefusesACommandLineThatCannotBeRunAndTouchesNothing) {
  const std::string file = Write("a.vyx", kFixture);
  const std::string missingSettings = Path("none.ini");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{}, "--start is missing"},
      {{"--start", "a", "--end", "b", "--search", "c", file},
       "say what to do: --replace TEXT, --multiply FACTOR or --list"},
      {{"--start", "a", "--end", "b", "--list", file}, "--search is missing"},
      {Plus(kHalve, {}), "no file given"},
      {{"--start", "a", "--end", "b", "--search", "", "--list", file},
       "the text of --search is empty; nothing could be found"},
      {{"--start", "a", "--end", "b", "--search", "c", "--replace-from-settings", file},
       "--replace-from-settings needs --settings"},
      {{"--settings=" + missingSettings, "--list", file},
       "there is no settings file \"" + missingSettings + "\""},
      {Plus(kHalve, {"--replace", "x", file}),
       "give only one of --replace, --multiply, --list, --replace-from-settings and "
       "--multiply-from-settings"},
      {Plus(kHalve, {"--search", "a\nb", file}), "--search is given more than once"},
      {{"--start", "a\nb", "--end", "]", "--search", "c", "--list", file},
       "the text of --start holds a line break; each text must fit on one line"},
      {Plus(kHalve, {"--bogus", file}), "unknown option \"--bogus\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(StartsWith(run.errors, "KT5_VYX_Batch: " + c.message + "\n\nUsage: KT5_VYX_Batch "))
        << run.errors;
  }
  EXPECT_EQ(ReadBytes(file), kFixture);
  EXPECT_EQ(folder_.FileCount(), 1);
}

TEST_F(BatchProgramTest, HelpShowsTheUsage) {
  const ProgramRun run = Run({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(StartsWith(run.out, "Usage: KT5_VYX_Batch --start TEXT")) << run.out;
  EXPECT_EQ(run.errors, "");
}

}  // namespace
}  // namespace vyx::testing
