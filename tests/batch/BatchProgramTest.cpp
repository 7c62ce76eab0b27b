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
#include "IniFile.h"
#include "InterruptedSave.h"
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

// Halves the numbers behind the search text in blocks that hold 'WTYP_SMG'. It names no file:
// tests append theirs with Plus, and without one the command line is refused.
const std::vector<std::string> kHalve = {
    "--start",  "TAmmunitionDescriptor", "--inside",   "'WTYP_SMG'", "--end", "]",
    "--search", "PorteeMaximale = ",     "--multiply", "0.5"};

// Works on its own copy of the first list, so the shared kHalve stays as it is.
std::vector<std::string> Plus(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The search goes on behind the inserted text. Turning "\n" into "\r\n" relies on this: looking
// again from the same place would find the new "\n" and never end. For the same reason from must
// not be empty, since an empty string is found at every position.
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

// A text shorter than start gives false and does not throw, because compare takes just the
// characters that are there.
bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Keeps two folders apart: the test's files lie in folder_, and RunProgram is handed output_.
// FileCount on folder_ can therefore show whether the program left something beside the files.
// GoogleTest builds a new fixture for each test, so a changed program_ does not carry over to the
// next one.
class BatchProgramTest : public ::testing::Test {
 protected:
  ProgramRun Run(const std::vector<std::string>& arguments) {
    return RunProgram(program_, arguments, output_.Path());
  }
  std::string Path(std::string_view name) const { return (folder_ / name).string(); }
  // Returns the full path as text, ready for the command line and for the expected reports, which
  // begin with it.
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
  // The first number counts the lines found and the second the blocks that qualify, so the first
  // may be the larger: here two blocks hold three matching lines.
  EXPECT_EQ(run.out, first + ": Done (3 of 2). Saved.\n" + second + ": Done (3 of 2). Saved.\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(ReadBytes(first), kFixtureHalved);
  EXPECT_EQ(ReadBytes(second), kFixtureHalved);
  // Still just the two files: saving must leave no extra file behind.
  EXPECT_EQ(folder_.FileCount(), 2);
}

// Several files at once on all cores, against the same files done one program run each, in
// turn: the same reports in the same order, the same bytes in the files.
TEST_F(BatchProgramTest, ManyFilesComeOutAsIfDoneOneAfterAnother) {
  ScratchFolder serialFolder;
  // The large file comes first, so the small ones behind it may well be finished earlier. The
  // reports must still come in the order of the command line.
  const std::string big = GenerateVyxText(3'000'000, 5);
  // Names that appear twice are worked on twice, and the second pass must start from what the
  // first one saved: a number in one.vyx is halved and then halved again. missing.vyx is never
  // created, so it fails to open.
  std::vector<std::string> names = {"big.vyx",  "one.vyx", "missing.vyx", "bad.vyx", "two.vyx",
                                    "none.vyx", "one.vyx", "link.vyx",    "big.vyx", "two.vyx"};
  // Both folders start with the same bytes and the same hard link, because each way of running
  // changes its own copies.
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
    // One program run per name, in list order, gives the reference. The reports hold full paths,
    // so the serial folder's path is swapped for the other one before the comparison.
    const ProgramRun alone = Run(Plus(kHalve, {(serialFolder.Path() / name).string()}));
    out += Replaced(alone.out, serialFolder.Path().string(), folder_.Path().string());
    errors += Replaced(alone.errors, serialFolder.Path().string(), folder_.Path().string());
  }
  // missing.vyx and bad.vyx fail, which makes the status 1 although other files are saved.
  EXPECT_EQ(together.exitStatus, 1);
  EXPECT_EQ(together.out, out);
  EXPECT_EQ(together.errors, errors);
  // Guards against two outputs that agree only because both hold nothing but failures.
  EXPECT_NE(together.out.find("one.vyx: Done (3 of 2). Saved.\n"), std::string::npos);
  for (const char* name : {"big.vyx", "one.vyx", "two.vyx", "bad.vyx", "none.vyx"}) {
    // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not megabytes of
    // text.
    EXPECT_TRUE(ReadBytes(folder_ / name) == ReadBytes(serialFolder.Path() / name)) << name;
  }
}

TEST_F(BatchProgramTest, SavesTheSameBytesAsTheCorePathOnAGeneratedFile) {
  const std::string text = GenerateVyxText(2'000'000, 3);
  const std::string file = Write("big.vyx", text);
  const ProgramRun run = Run({"--start", "TAmmunitionDescriptor", "--end", "]", "--search",
                              "PorteeMaximale                    = ", "--multiply", "1.1", file});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;

  // The expected bytes are computed in this process, and the child process cannot pass its
  // floating point environment on, so it has to be set here before the multiplication.
  SetFloatingPointEnvironment();
  MemoryLineDocument document;
  // Write creates the file with the same input and returns its path, which the document then
  // loads; the result is later saved over it.
  document.LoadFromFile(Write("expected.vyx", text));
  ResultCollector view(document, false);
  LocateBlocks(document,
               {u"TAmmunitionDescriptor", u"", u"]", u"PorteeMaximale                    = "},
               view);
  // With few or no lines found, equal files would prove little about the multiplication.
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

#ifndef _WIN32
// A name with a line break in it (Linux allows any byte but "/") must not split the report's
// lines: the saved file's line, a failure's line and the diff's header each stay one line.
TEST_F(BatchProgramTest, PathsWithControlCharactersAreShownEscaped) {
  const std::string saved = Write("two\nlines.vyx", kFixture);
  const std::string missing = Path("gone\r\x1B.vyx");
  const std::string shownSaved = Path("two\\nlines.vyx");
  const std::string shownMissing = Path("gone\\r\\x1B.vyx");
  ProgramRun run = Run(Plus(kHalve, {saved, missing}));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, shownSaved + ": Done (3 of 2). Saved.\n");
  EXPECT_EQ(run.errors, shownMissing + ": Cannot open file \"" + shownMissing + "\". " +
                            NoSuchFileReason() + ".\n");
  EXPECT_EQ(ReadBytes(saved), kFixtureHalved);

  Write("two\nlines.vyx", kFixture);
  run = Run(Plus(kHalve, {"--dry-run", saved}));
  EXPECT_EQ(run.out, shownSaved + ": Done (3 of 2).\n" + FixtureHalvedDiff(shownSaved));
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
  // 3 times 1e1000 comes out exactly after the overflow in the file before. The byte-order mark
  // and the CR LF line ends are added by saving; the input had neither.
  EXPECT_EQ(ReadBytes(good),
            "\xEF\xBB\xBFTAmmunitionDescriptor 'WTYP_SMG'\r\nPorteeMaximale = 3E1000\r\n]");
}

TEST_F(BatchProgramTest, DryRunWritesNothingAndShowsTheDiff) {
  const std::string file = Write("a.vyx", kFixture);
  const ProgramRun run = Run(Plus(kHalve, {"--dry-run", file}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(ReadBytes(file), kFixture);
  EXPECT_EQ(folder_.FileCount(), 1);
  // The status lacks "Saved.", and the diff follows it directly.
  EXPECT_EQ(run.out, file + ": Done (3 of 2).\n" + FixtureHalvedDiff(file));
}

TEST_F(BatchProgramTest, ListAndVerboseShowTheLinesFound) {
  const std::string file = Write("a.vyx", kFixture);
  ProgramRun run = Run({"--start", "TAmmunitionDescriptor", "--inside", "'WTYP_SMG'", "--end", "]",
                        "--search", "PorteeMaximale = ", "--list", file});
  EXPECT_EQ(run.exitStatus, 0);
  // --list gives the lines found and leaves the file alone, so the next run starts from the same
  // text.
  EXPECT_EQ(run.out, file + ": Done (3 of 2).\n" + std::string(kFixtureEntries));
  EXPECT_EQ(ReadBytes(file), kFixture);

  run = Run(Plus(kHalve, {"--verbose", file}));
  EXPECT_EQ(run.exitStatus, 0);
  // --verbose adds the same listing to a run that does save. The entries equal those of --list, so
  // they show the lines as found, before the multiplication.
  EXPECT_EQ(run.out, file + ": Done (3 of 2). Saved.\n" + std::string(kFixtureEntries));
}

// Objects whose nested objects close with ")" as they do, some holding MinMax_inf_MMG.
constexpr std::string_view kBracketFixture =
    "export Ammo_1 is TAmmunitionDescriptor\n"        // 1
    "(\n"                                             // 2
    "    MinMax_inf_MMG = TMinMax ( Min = 0 )\n"      // 3
    "    PorteeMaximaleGRU = ((500) * Metre)\n"       // 4
    ")\n"                                             // 5
    "export Ammo_2 is TAmmunitionDescriptor\n"        // 6
    "(\n"                                             // 7
    "    Arme = TDamageTypeRTTI(Family = 'a')\n"      // 8
    "    PorteeMaximaleGRU = ((400) * Metre)\n"       // 9
    ")\n"                                             // 10
    "export Ammo_3 is TAmmunitionDescriptor\n"        // 11
    "(\n"                                             // 12
    "    PorteeMaximaleGRU = ((300) * Metre) // (\n"  // 13
    "    MinMax_inf_MMG = TMinMax\n"                  // 14
    "    (\n"                                         // 15
    "        Max = 1\n"                               // 16
    "    )\n"                                         // 17
    ")";                                              // 18

const std::vector<std::string> kHalveAtBrackets = {"--start",
                                                   "TAmmunitionDescriptor",
                                                   "--inside",
                                                   "MinMax_inf_MMG",
                                                   "--end-at-bracket",
                                                   "--search",
                                                   "PorteeMaximaleGRU = ",
                                                   "--multiply",
                                                   "0.5"};

TEST_F(BatchProgramTest, EndsBlocksAtTheirClosingBracket) {
  const std::string file = Write("a.vyx", kBracketFixture);
  ProgramRun run = Run(Plus(kHalveAtBrackets, {"--verbose", file}));
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, file +
                         ": Done (2 of 2). Saved.\n"
                         "4:     PorteeMaximaleGRU = ((500) * Metre)\n"
                         "13:     PorteeMaximaleGRU = ((300) * Metre) // (\n");
  EXPECT_EQ(ReadBytes(file),
            "\xEF\xBB\xBF" + Replaced(Replaced(Replaced(std::string(kBracketFixture), "\n", "\r\n"),
                                               "((500)", "((250)"),
                                      "((300)", "((150)"));
}

TEST_F(BatchProgramTest, TheSettingsTellWhetherBlocksEndAtTheirClosingBracket) {
  const std::string file = Write("a.vyx", kBracketFixture);
  FieldTexts saved;
  saved.StartBlock = u"TAmmunitionDescriptor";
  saved.SearchBlock = u"MinMax_inf_MMG";
  saved.EndBlock = u")";
  saved.SearchText = u"PorteeMaximaleGRU = ";
  saved.EndAtBracket = true;
  const fs::path settings = folder_ / "saved.ini";
  WriteSettings(settings, saved);
  const std::string atBrackets = file +
                                 ": Done (2 of 2).\n4:     PorteeMaximaleGRU = ((500) * Metre)\n" +
                                 "13:     PorteeMaximaleGRU = ((300) * Metre) // (\n";
  ProgramRun run = Run({"--settings=" + settings.string(), "--list", file});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, atBrackets);

  // --end TEXT on the command line chooses the end text over the saved choice: the first block
  // ends in its own MinMax_inf_MMG line, the second runs on into the third object.
  const std::string byEndText = file +
                                ": Done (2 of 2).\n9:     PorteeMaximaleGRU = ((400) * Metre)\n" +
                                "13:     PorteeMaximaleGRU = ((300) * Metre) // (\n";
  run = Run({"--settings=" + settings.string(), "--end", ")", "--list", file});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, byEndText);

  saved.EndAtBracket = false;
  WriteSettings(settings, saved);
  run = Run({"--settings=" + settings.string(), "--list", file});
  EXPECT_EQ(run.out, byEndText);
  run = Run({"--settings=" + settings.string(), "--end-at-bracket", "--list", file});
  EXPECT_EQ(run.out, atBrackets);

  // A value that is neither 1 nor 0 leaves the choice unknown: refused unless the command line
  // makes it.
  TIniFile(settings).WriteString(u"Options", u"EndAtBracket", u"yes");
  run = Run({"--settings=" + settings.string(), "--list", file});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(StartsWith(run.errors, "KT5_VYX_Batch: the settings file \"" + settings.string() +
                                         "\" holds EndAtBracket with a value other than 1 or 0; "
                                         "give --end TEXT or --end-at-bracket\n"))
      << run.errors;
  run = Run({"--settings=" + settings.string(), "--end-at-bracket", "--list", file});
  EXPECT_EQ(run.out, atBrackets);
  EXPECT_EQ(ReadBytes(file), kBracketFixture);
}

// A file changed up to a block that is not closed would be changed there once more by the run
// after the user mended it: the file is left as it was and counts as failed.
TEST_F(BatchProgramTest, AFileWithABlockThatIsNotClosedIsNotChanged) {
  const std::string mismatched = Write("a.vyx", kFixture);  // its objects end with "]"
  const std::string open =
      Write("b.vyx", std::string(kBracketFixture) + "\nexport X is TAmmunitionDescriptor (");
  const std::string good = Write("c.vyx", kBracketFixture);
  ProgramRun run = Run(Plus(kHalveAtBrackets, {mismatched, open, good}));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, mismatched +
                         ": Done (0 of 0). The block that starts at line 1 is not closed: line 6 "
                         "has ] where ) was expected. Not saved.\n" +
                         open +
                         ": Done (2 of 2). The block that starts at line 19 is not closed. Not "
                         "saved.\n" +
                         good + ": Done (2 of 2). Saved.\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(ReadBytes(mismatched), kFixture);
  EXPECT_EQ(ReadBytes(open),
            std::string(kBracketFixture) + "\nexport X is TAmmunitionDescriptor (");

  // Listed, the lines found before it are shown as the window shows them.
  run = Run({"--start", "TAmmunitionDescriptor", "--end-at-bracket", "--search",
             "PorteeMaximaleGRU = ", "--list", open});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, open +
                         ": Done (3 of 3). The block that starts at line 19 is not closed.\n"
                         "4:     PorteeMaximaleGRU = ((500) * Metre)\n"
                         "9:     PorteeMaximaleGRU = ((400) * Metre)\n"
                         "13:     PorteeMaximaleGRU = ((300) * Metre) // (\n");
}

TEST_F(BatchProgramTest, TextsKeepTheirBlanks) {
  // With the blank after "=" the search text only matches the second line.
  const std::string file = Write("a.vyx", "start\nA = 5\nA =5\nend");
  const ProgramRun run =
      Run({"--start", "start", "--end", "end", "--search", "A = ", "--replace", " B  ", file});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, file + ": Done (1 of 1). Saved.\n");
  // Only the matched part is exchanged: "A = " becomes " B  " and the 5 behind it stays, which
  // gives " B  5". The line "A =5" gets nothing but its new line end.
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBFstart\r\n B  5\r\nA =5\r\nend");
}

TEST_F(BatchProgramTest, AFactorThatIsNoNumberIsRefusedUnlessZeroIsAllowed) {
  const std::string file = Write("a.vyx", "start\nA = 5\nend");
  const std::vector<std::string> multiply = {"--start",  "start", "--end",      "end",
                                             "--search", "A",     "--multiply", "0,5"};
  const ProgramRun refused = Run(Plus(multiply, {file}));
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_TRUE(StartsWith(refused.errors, "KT5_VYX_Batch: the factor \"0,5\" is not a number"))
      << refused.errors;
  EXPECT_EQ(ReadBytes(file), "start\nA = 5\nend");

  // Asked for, it counts as 0 as in the window, with a warning.
  const ProgramRun run = Run(Plus(multiply, {"--allow-zero-factor", file}));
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

TEST_F(BatchProgramTest, AFactorFromTheSettingsThatIsNoNumberIsRefusedToo) {
  const std::string file = Write("a.vyx", kFixture);
  FieldTexts saved;
  saved.StartBlock = u"TAmmunitionDescriptor";
  saved.SearchBlock = u"";
  saved.EndBlock = u"]";
  saved.SearchText = u"PorteeMaximale = ";
  saved.MultiplyVal = u"0,5";
  const fs::path settings = folder_ / "saved.ini";
  WriteSettings(settings, saved);
  const ProgramRun run = Run({"--settings=" + settings.string(), "--multiply-from-settings", file});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(StartsWith(run.errors, "KT5_VYX_Batch: the factor \"0,5\" is not a number"))
      << run.errors;
  EXPECT_EQ(ReadBytes(file), kFixture);
}

TEST_F(BatchProgramTest, AMultiplyWithNoNumberAfterTheSearchTextWarnsWithTheLines) {
  const std::string text = "start\nName = Foo\nName = 2\nName = 'NA'\nName\nend";
  const std::string bare = Write("bare.vyx", text);
  const std::string numbered = Write("numbered.vyx", "start\nName = 4\nend");
  const std::vector<std::string> multiply = {"--start",  "start",   "--end",      "end",
                                             "--search", "Name = ", "--multiply", "3"};
  const std::string warning =
      bare +
      ": warning: 2 of the lines found have no number after the search text (lines 2, "
      "4); the multiply writes 0 there\n";
  // The same warning whether it is written or only shown; none for a file without such lines.
  ProgramRun run = Run(Plus(multiply, {"--dry-run", bare, numbered}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, warning);
  EXPECT_EQ(ReadBytes(bare), text);
  run = Run(Plus(multiply, {bare, numbered}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, warning);
  EXPECT_EQ(run.out, bare + ": Done (3 of 1). Saved.\n" + numbered + ": Done (1 of 1). Saved.\n");
  EXPECT_EQ(ReadBytes(bare),
            "\xEF\xBB\xBFstart\r\nName = 0Foo\r\nName = 6\r\nName = 0'NA'\r\nName\r\nend");

  // A replace reads no number, and many lines are named up to the first fifty.
  std::string many = "start\n";
  for (int i = 0; i < 60; ++i) {
    many += "Name = x\n";
  }
  Write("many.vyx", many + "end");
  run = Run({"--start", "start", "--end", "end", "--search", "Name = ", "--replace",
             "N = ", "--dry-run", Path("many.vyx")});
  EXPECT_EQ(run.errors, "");
  run = Run(Plus(multiply, {"--dry-run", Path("many.vyx")}));
  EXPECT_TRUE(run.errors.find("60 of the lines found") != std::string::npos) << run.errors;
  EXPECT_TRUE(run.errors.find(", 51 and 10 more)") != std::string::npos) << run.errors;
}

TEST_F(BatchProgramTest, ReplaysTheWindowsSettings) {
  const std::string file = Write("a.vyx", kFixture);
  FieldTexts saved;
  saved.FilePath = std::u16string(file.begin(), file.end());  // an ASCII path
  saved.StartBlock = u"TAmmunitionDescriptor";
  saved.SearchBlock = u"'WTYP_SMG'";
  saved.EndBlock = u"]";
  saved.SearchText = u"PorteeMaximale = ";
  // A replacement and a factor are both saved; which one is applied depends on the -from-settings
  // option given.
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
  // An empty --inside still counts as given and overrides the saved 'WTYP_SMG'. The file named
  // here takes the place of the saved path, so a.vyx does not appear in the report.
  run = Run({"--settings=" + settings.string(), "--inside", "", "--replace-from-settings", other});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, other + ": Done (3 of 3). Saved.\n");  // every block qualifies now
  // Built by plain substitution on the fixture, independent of the code that locates and replaces.
  const std::string expected =
      "\xEF\xBB\xBF" +
      Replaced(Replaced(std::string(kFixture), "\n", "\r\n"), "PorteeMaximale = ", "Range = ");
  EXPECT_EQ(ReadBytes(other), expected);
}

TEST_F(BatchProgramTest, FindsTheSettingsBesideItself) {
  // A copy of the program in a folder of its own, with the window's settings file beside it.
  const fs::path copy = folder_ / "KT5_VYX_Batch";
  // copy_file carries the permissions over as well, so the copy can be started.
  fs::copy_file(program_, copy);
  FieldTexts saved;  // the window's initial texts, but a factor of 2
  saved.SearchText = u"PorteeMaximale                    = ";
  saved.MultiplyVal = u"2";
  // With --settings and no path, the program looks for a file of this name in its own folder, so
  // the name must match exactly.
  WriteSettings(folder_ / "KT5_VYX_Editor.ini", saved);
  // Made from the saved texts themselves, so the block and the line match whatever the initial
  // texts are.
  const std::string before = "export A is TAmmunitionDescriptor\n    " + Utf8(saved.SearchBlock) +
                             "\n    " + Utf8(saved.SearchText) + "((500) * Metre)\n]";
  const std::string file = Write("a.vyx", before);
  // Run starts whatever program_ names, from here on the copy.
  program_ = copy;
  const ProgramRun run = Run({"--settings", "--multiply-from-settings", file});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  // 500 times 2 is 1000; the brackets and "* Metre" around the number stay.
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
      {{"--start", "a", "--search", "c", "--list", file}, "give --end TEXT or --end-at-bracket"},
      {Plus(kHalve, {"--end-at-bracket", file}), "give --end TEXT or --end-at-bracket, not both"},
      {Plus(kHalve, {"--restore-interrupted", "--dry-run", file}),
       "--restore-interrupted writes the files it restores, which --dry-run must not do"},
      {{"--restore-interrupted"}, "no file given"},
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

// Given alone, --restore-interrupted only puts back what an interrupted save left in a backup.
// (Saves cut off by a real kill: InterruptedRewriteTest.)
TEST_F(BatchProgramTest, RestoreInterruptedAloneOnlyPutsTheOldContentBack) {
  const std::string interrupted = Write("a.vyx", "part new, part old");
  WriteBytes(folder_.Path() / BackupFileName("a.vyx"), kFixture);
  const std::string untouched = Write("b.vyx", kFixture);
  const ProgramRun run = Run({"--restore-interrupted", interrupted, untouched});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, interrupted + ": Restored the content from before the interrupted save.\n" +
                         untouched + ": No interrupted save.\n");
  EXPECT_EQ(ReadBytes(interrupted), kFixture);
  EXPECT_EQ(ReadBytes(untouched), kFixture);
  EXPECT_EQ(folder_.FileCount(), 2);
}

TEST_F(BatchProgramTest, HelpShowsTheUsage) {
  const ProgramRun run = Run({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(StartsWith(run.out, "Usage: KT5_VYX_Batch --start TEXT")) << run.out;
  EXPECT_NE(run.out.find("\n  --version "), std::string::npos) << run.out;
  EXPECT_EQ(run.errors, "");
}

// Whatever else is on the command line: the version is all that is done.
TEST_F(BatchProgramTest, VersionShowsTheProjectsVersion) {
  const std::string file = Write("a.vyx", kFixture);
  const ProgramRun run = Run(Plus(kHalve, {"--version", file}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "KT5_VYX_Batch " VYX_PROJECT_VERSION "\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(ReadBytes(file), kFixture);
}

}  // namespace
}  // namespace vyx::testing
