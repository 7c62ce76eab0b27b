// KT5_VYX_Batch --recipe, run as a child process on folders in a scratch folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PathText.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe =
    "# Halve SMG ranges, recon cost to 40, a new tag name.\n"
    "[[step]]\n"
    "name = \"SMG range\"\n"
    "start = \"is TAmmunitionDescriptor\"\n"
    "inside = \"'WTYP_SMG'\"\n"
    "end_at_bracket = true\n"
    "search = \"PorteeMaximale = \"\n"
    "multiply = \"0.5\"\n"
    "\n"
    "[[step]]\n"
    "start = \"is TEntityDescriptor\"\n"
    "inside = \"'Reco'\"\n"
    "end_at_bracket = true\n"
    "search = \"Cost = \"\n"
    "set = \"40\"\n"
    "\n"
    "[[step]]\n"
    "name = \"tag\"\n"
    "start = \"TTagsModuleDescriptor\"\n"
    "end = \"]\"\n"
    "search = '\"OldTag\"'\n"
    "replace = '\"NewTag\"'\n"
    "expect = 0\n";

constexpr std::string_view kAmmo =
    "export Ammo_1 is TAmmunitionDescriptor\n"
    "(\n"
    "    Token = 'WTYP_SMG'\n"
    "    PorteeMaximale = ((500) * Metre)\n"
    "    Arme = TDamageFamily\n"
    "    (\n"
    "        Index = 7\n"
    "    )\n"
    ")\n";

constexpr std::string_view kUnit =
    "export Unit_1 is TEntityDescriptor\n"
    "(\n"
    "    Kind = 'Reco'\n"
    "    Cost = -35\n"
    ")\n";

class RecipeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mod_ / "units");
    WriteBytes(mod_ / "ammo.vyx", kAmmo);
    WriteBytes(mod_ / "units" / "recon.vyx", kUnit);
    WriteBytes(mod_ / "units" / "tank.vyx", "export Unit_2 is TEntityDescriptor\n(\n)\n");
    WriteBytes(mod_ / "readme.txt", "not a descriptor");
    WriteBytes(folder_ / "recipe.toml", kRecipe);
  }

  ProgramRun Run(std::vector<std::string> arguments) {
    return RunProgram(VYX_BATCH_PROGRAM, arguments, output_.Path());
  }
  std::string Recipe() const { return PathText(folder_ / "recipe.toml"); }
  std::string Mod() const { return PathText(mod_); }

  ScratchFolder folder_;
  ScratchFolder output_;
  fs::path mod_ = folder_ / "mod";
};

// The summary's last line holds the time taken; everything before it is fixed.
std::string WithoutTime(const std::string& out) {
  const std::size_t in = out.rfind(", in ");
  return in == std::string::npos ? out : out.substr(0, in);
}

TEST_F(RecipeProgramTest, RunsEveryStepOnAFolderAndEndsWithTheSummary) {
  const ProgramRun run = Run({"--recipe", Recipe(), "--verbose", Mod()});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(WithoutTime(run.out), PathText(mod_ / "ammo.vyx") + ": 1 line found, 1 changed.\n" +
                                      PathText(mod_ / "units" / "recon.vyx") +
                                      ": 1 line found, 1 changed.\n" +
                                      PathText(mod_ / "units" / "tank.vyx") +
                                      ": 0 lines found, 0 changed.\n"
                                      "step         files  found  changed\n"
                                      "1 SMG range      1      1        1\n"
                                      "2                1      1        1\n"
                                      "3 tag            0      0        0\n"
                                      "all              2      2        2\n"
                                      "3 files read, 2 changed and written");
  EXPECT_EQ(ReadBytes(mod_ / "ammo.vyx"),
            "\xEF\xBB\xBF"
            "export Ammo_1 is TAmmunitionDescriptor\r\n(\r\n"
            "    Token = 'WTYP_SMG'\r\n    PorteeMaximale = ((250) * Metre)\r\n"
            "    Arme = TDamageFamily\r\n    (\r\n        Index = 7\r\n    )\r\n)\r\n");
  // The "-" before 35 belongs to the number that set replaces.
  EXPECT_EQ(ReadBytes(mod_ / "units" / "recon.vyx"),
            "\xEF\xBB\xBF"
            "export Unit_1 is TEntityDescriptor\r\n(\r\n    Kind = 'Reco'\r\n"
            "    Cost = 40\r\n)\r\n");
  EXPECT_EQ(ReadBytes(mod_ / "units" / "tank.vyx"), "export Unit_2 is TEntityDescriptor\n(\n)\n");
}

TEST_F(RecipeProgramTest, OutWritesTheModAndDryRunShowsTheDiff) {
  const fs::path out = folder_ / "out";
  ProgramRun run = Run({"--recipe", Recipe(), "--out", PathText(out), Mod()});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(ReadBytes(mod_ / "ammo.vyx"), kAmmo);
  EXPECT_TRUE(fs::exists(out / "ammo.vyx"));
  EXPECT_TRUE(fs::exists(out / "units" / "recon.vyx"));
  EXPECT_FALSE(fs::exists(out / "units" / "tank.vyx"));  // unchanged: not part of the mod

  // Every step's expectation counts over the whole run, so the dry run takes the whole mod.
  run = Run({"--recipe", Recipe(), "--dry-run", Mod()});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  const std::string name = PathText(mod_ / "units" / "recon.vyx");
  const std::size_t diff = run.out.find("--- " + name);
  ASSERT_NE(diff, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(diff, run.out.find("step ") - diff),
            "--- " + name + "\n+++ " + name +
                "\n@@ -1,6 +1,6 @@\n export Unit_1 is TEntityDescriptor\n (\n     Kind = 'Reco'\n"
                "-    Cost = -35\n+    Cost = 40\n )\n \n");
  EXPECT_NE(run.out.find("3 files read, 2 would change; nothing written (dry run), in "),
            std::string::npos);
  EXPECT_EQ(ReadBytes(mod_ / "units" / "recon.vyx"), kUnit);
}

TEST_F(RecipeProgramTest, AFailureAnywhereWritesNothingAndSaysWhere) {
  WriteBytes(mod_ / "units" / "tank.vyx",
             "export Unit_2 is TEntityDescriptor\n(\n    Kind = 'Reco'\n    Cost = \xFF\n)\n");
  ProgramRun run = Run({"--recipe", Recipe(), Mod()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, PathText(mod_ / "units" / "tank.vyx") +
                            ": No mapping for the Unicode character exists in the target "
                            "multi-byte code page.\n");
  EXPECT_NE(run.out.find("2 files read, nothing written: every file is as it was, in "),
            std::string::npos)
      << run.out;
  EXPECT_EQ(ReadBytes(mod_ / "ammo.vyx"), kAmmo);
  EXPECT_EQ(ReadBytes(mod_ / "units" / "recon.vyx"), kUnit);
}

TEST_F(RecipeProgramTest, RefusesBadRecipesAndCommandLinesBeforeReadingAnyFile) {
  WriteBytes(folder_ / "bad.toml", "[[step]]\nstart = \"a\"\nend = \"b\"\nserach = \"c\"\n");
  const std::string bad = PathText(folder_ / "bad.toml");
  ProgramRun run = Run({"--recipe", bad, Mod()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.errors,
            bad +
                ":1:1: step 1 has no action: give one of replace, multiply, add, set, at_least "
                "and at_most\n" +
                bad + ":1:1: step 1 has no search text\n" + bad +
                ":4:1: unknown key \"serach\" in step 1; a step has the keys name, start, inside, "
                "end, end_at_bracket, search, replace, multiply, add, set, at_least, at_most and "
                "expect\n"
                "KT5_VYX_Batch: the recipe cannot run; no file was read\n");
  EXPECT_EQ(run.out, "");

  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--recipe", Recipe(), "--start", "x", Mod()},
       "--recipe cannot be combined with --start: the recipe's steps say what to find and what to "
       "do"},
      {{"--recipe", Recipe(), "--multiply", "2", Mod()},
       "--recipe cannot be combined with --multiply: the recipe's steps say what to find and "
       "what to do"},
      {{"--recipe", Recipe()}, "no file or folder given"},
      {{"--recipe", Recipe(), "--include", "../*.vyx", Mod()},
       "--include: the files pattern \"../*.vyx\" holds \"..\"; it names files below the folder "
       "the recipe runs on"},
      {{"--out", "x", "--start", "a", "--end", "b", "--search", "c", "--list", Mod()},
       "--include and --out work only with --recipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    run = Run(c.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "KT5_VYX_Batch: " + c.message);
  }
  EXPECT_EQ(ReadBytes(mod_ / "ammo.vyx"), kAmmo);
}

TEST_F(RecipeProgramTest, IncludeTakesThePlaceOfTheRecipesFiles) {
  WriteBytes(folder_ / "recipe.toml", "files = [\"*.txt\"]\n" + std::string(kRecipe));
  ProgramRun run = Run({"--recipe", Recipe(), "--dry-run", Mod()});
  EXPECT_EQ(run.exitStatus, 1);  // only readme.txt, in which no step finds anything
  EXPECT_NE(run.errors.find("step 1 \"SMG range\" found 0 lines, fewer than the 1 it expects"),
            std::string::npos)
      << run.errors;
  run = Run(
      {"--recipe", Recipe(), "--dry-run", "--include", "units/*.vyx", "--include", "a*", Mod()});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.out.find("3 files read, 2 would change"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vyx::testing
