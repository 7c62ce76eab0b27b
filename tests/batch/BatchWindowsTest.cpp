// The Windows program from outside: a command line that arrives as UTF-16, output to a pipe,
// and a copy installed in a deep folder with names in several scripts.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldTexts.h"
#include "PathText.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlock =
    "export Ammo_1 is TAmmunitionDescriptor\n"
    "    Nom = 'Panzerbrechend 9mm' // d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80\n"
    "]";

class BatchWindowsTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  ScratchFolder output_;
};

TEST_F(BatchWindowsTest, NonAsciiTextsAndNamesOnTheCommandLineAndUtf8ToAPipe) {
  const fs::path file = folder_.Path() / L"W\u00E4ffen \u65E5\u672C.vyx";
  WriteBytes(file, kBlock);
  const std::string name = PathText(file);
  const std::vector<std::string> texts = {
      "--start",  "TAmmunitionDescriptor",
      "--end",    "]",
      "--search", "'Panzerbrechend 9mm' // d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80"};

  ProgramRun run = RunProgram(
      VYX_BATCH_PROGRAM,
      [&] {
        std::vector<std::string> arguments = texts;
        arguments.insert(arguments.end(), {"--list", name});
        return arguments;
      }(),
      output_.Path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  // UTF-8 bytes and bare LF line breaks, exactly as on Linux.
  EXPECT_EQ(run.out,
            name +
                ": Done (1 of 1).\n2:     Nom = 'Panzerbrechend 9mm' // d\xC3\xA9j\xC3\xA0 "
                "\xF0\x9F\x98\x80\n");

  run = RunProgram(
      VYX_BATCH_PROGRAM,
      [&] {
        std::vector<std::string> arguments = texts;
        arguments.insert(arguments.end(), {"--replace",
                                           "'\xC3\x9C"
                                           "bung'",
                                           name});
        return arguments;
      }(),
      output_.Path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out, name + ": Done (1 of 1). Saved.\n");
  EXPECT_EQ(ReadBytes(file),
            "\xEF\xBB\xBF"
            "export Ammo_1 is TAmmunitionDescriptor\r\n"
            "    Nom = '\xC3\x9C"
            "bung'\r\n"
            "]");
}

// Windows starts no program whose full name is 260 characters or longer, so the folder is as
// deep as a started program can lie, in several scripts and beyond U+FFFF.
TEST_F(BatchWindowsTest, ACopyInADeepNonAsciiFolderFindsTheSettingsBesideIt) {
  const std::wstring step = L"\\\u00DCbersicht \u65E5\u672C \U0001F600";
  std::wstring folderName = folder_.Path().native();
  while (folderName.size() + step.size() + std::wstring_view(L"\\KT5_VYX_Batch.exe").size() <
         MAX_PATH) {
    folderName += step;
  }
  const fs::path folder = folderName;
  ASSERT_TRUE(fs::create_directories(folder));
  const fs::path copy = folder / L"KT5_VYX_Batch.exe";
  ASSERT_GT(copy.native().size(), MAX_PATH - 20U);
  fs::copy_file(VYX_BATCH_PROGRAM, copy);
  FieldTexts saved;
  saved.SearchBlock = u"";
  saved.SearchText = u"PorteeMaximale = ";
  WriteSettings(folder / L"KT5_VYX_Editor.ini", saved);
  const fs::path data = output_.Path() / "a.vyx";
  WriteBytes(data, "export A is TAmmunitionDescriptor\n    PorteeMaximale = ((500) * Metre)\n]");

  const ProgramRun run = RunProgram(copy, {"--settings", "--list", PathText(data)}, output_.Path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.out,
            PathText(data) + ": Done (1 of 1).\n2:     PorteeMaximale = ((500) * Metre)\n");
}

// cmd.exe hands "*" and "?" to the program: the tool expands them itself, in names of any script,
// and on Windows a pattern and a name compare without regard to case.
TEST_F(BatchWindowsTest, ARecipeOverAFolderWithNonAsciiNamesAndWildcardArguments) {
  const fs::path mod = folder_.Path() / L"Mod \u00DCbung \u65E5\u672C";
  fs::create_directories(mod / L"Einheiten \U0001F600");
  const std::string_view unit =
      "export Unit_1 is TEntityDescriptor\n(\n    Role = 'Reco'\n    Cost = 35\n)\n";
  WriteBytes(mod / L"Einheiten \U0001F600" / L"Sp\u00E4her.VYX", unit);
  WriteBytes(mod / L"Panzer.vyx", unit);
  WriteBytes(mod / L"notes.txt", unit);
  const fs::path recipe = folder_.Path() / L"Rezept \u00E4.toml";
  WriteBytes(recipe,
             "[[step]]\nstart = \"TEntityDescriptor\"\nend_at_bracket = true\n"
             "search = \"Cost = \"\nset = \"40\"\n");
  const std::string changed =
      "\xEF\xBB\xBF"
      "export Unit_1 is TEntityDescriptor\r\n(\r\n    Role = 'Reco'\r\n    Cost = 40\r\n)\r\n";

  // A folder by a wildcard: "*.vyx" at any depth takes Spaeher.VYX too.
  ProgramRun run = RunProgram(VYX_BATCH_PROGRAM,
                              {"--recipe", PathText(recipe), PathText(folder_.Path() / L"Mod *")},
                              output_.Path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.out.find("2 files read, 2 changed and written"), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes(mod / L"Einheiten \U0001F600" / L"Sp\u00E4her.VYX"), changed);
  EXPECT_EQ(ReadBytes(mod / L"Panzer.vyx"), changed);
  EXPECT_EQ(ReadBytes(mod / L"notes.txt"), unit);

  // Files by wildcards, into an output folder of the same names.
  WriteBytes(mod / L"Panzer.vyx", unit);
  const fs::path out = folder_.Path() / L"Ausgabe \u00FC";
  run = RunProgram(VYX_BATCH_PROGRAM,
                   {"--recipe", PathText(recipe), "--out", PathText(out),
                    PathText(mod / L"P?nzer.*"), PathText(mod / L"*.txt")},
                   output_.Path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(ReadBytes(out / L"Panzer.vyx"), changed);
  EXPECT_EQ(ReadBytes(out / L"notes.txt"), changed);  // named by itself, so taken
  EXPECT_EQ(ReadBytes(mod / L"Panzer.vyx"), unit);
}

}  // namespace
}  // namespace vyx::testing
