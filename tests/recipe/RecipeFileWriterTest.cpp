#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "RecipeFile.h"
#include "RecipeFileWriter.h"
#include "ScratchFolder.h"
#include "Utf8.h"

namespace vyx::testing {
namespace {

const std::filesystem::path kFixtures = VYX_RECIPE_FIXTURES;

Recipe Read(const std::string& text) {
  return ParseRecipe(text, "r.toml");
}

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  AppendUtf8(text, bytes);
  return bytes;
}

// What a recipe says, one step a line, for comparisons that show what differs.
std::string Content(const Recipe& recipe) {
  std::string text = "files:";
  if (recipe.files) {
    for (const std::string& pattern : *recipe.files) {
      text += " [" + pattern + "]";
    }
  } else {
    text += " (none)";
  }
  for (const RecipeStep& step : recipe.steps) {
    text += "\n[" + Utf8(step.name) + "] [" + Utf8(step.start) + "] [" + Utf8(step.inside) + "] " +
            (step.endAtBracket ? "bracket" : "[" + Utf8(step.end) + "]") + " [" +
            Utf8(step.search) + "] " + std::string(ActionKey(step.action)) + " [" +
            Utf8(step.actionText) + "] " + std::to_string(step.expect);
  }
  return text;
}

RecipeStep Step(std::u16string start, std::u16string search, StepAction action,
                std::u16string text) {
  RecipeStep step;
  step.start = std::move(start);
  step.end = u")";
  step.search = std::move(search);
  step.action = action;
  step.actionText = std::move(text);
  return step;
}

// A recipe made in the window: no source text, every action, texts that need quoting with care.
Recipe MadeInWindow() {
  Recipe recipe;
  RecipeStep range = Step(u"is TAmmunitionDescriptor", u"PorteeMaximale                    = ",
                          StepAction::Multiply, u"0.5");
  range.name = u"SMG range";
  range.inside = u"'WTYP_SMG'";
  range.end.clear();
  range.endAtBracket = true;
  recipe.steps.push_back(range);
  RecipeStep tag =
      Step(u"TTagsModuleDescriptor", u"\"OldTag\"", StepAction::Replace, u"\"New\\Tag\"");
  tag.end = u"]";
  tag.expect = 0;
  recipe.steps.push_back(tag);
  recipe.steps.push_back(
      Step(u"D\u00E9fense 'x'", u"Co\u00FBt\t= \"", StepAction::Replace, u"\U0001F600 \x01"));
  recipe.steps.push_back(Step(u"a", u"b", StepAction::Add, u"-1.5"));
  recipe.steps.push_back(Step(u"a", u"b", StepAction::Set, u"7"));
  RecipeStep limits = Step(u"a", u"b", StepAction::AtLeast, u"0");
  limits.expect = 12;
  recipe.steps.push_back(limits);
  recipe.steps.push_back(Step(u"a", u"b", StepAction::AtMost, u"250"));
  return recipe;
}

TEST(RecipeFileText, ARecipeMadeInTheWindowIsWrittenInOneLayoutThatReadsBackTheSame) {
  const Recipe recipe = MadeInWindow();
  const RecipeText written = RecipeFileText(recipe);
  EXPECT_EQ(written.text, ReadBytes(kFixtures / "made-in-window.toml"));
  EXPECT_TRUE(written.droppedComments.empty());
  EXPECT_EQ(Content(Read(written.text)), Content(recipe));
  EXPECT_EQ(RecipeFileText(recipe).text, written.text);

  Recipe withFiles = recipe;
  withFiles.files = {{"**/*.vyx", "units/it's.txt"}};
  const std::string text = RecipeFileText(withFiles).text;
  EXPECT_TRUE(text.starts_with("files = [\"**/*.vyx\", \"units/it's.txt\"]\n\n[[step]]\n"));
  EXPECT_EQ(Content(Read(text)), Content(withFiles));
}

// Reopened, the file is the recipe with its text as source; written again unchanged, it is the
// same bytes, whoever wrote it.
TEST(RecipeFileText, AnUnchangedRecipeIsWrittenAsTheBytesItWasReadFrom) {
  const std::filesystem::path files[] = {
      kFixtures / "made-in-window.toml", kFixtures / "hand-written.toml",
      kFixtures / "notepad.toml",
      std::filesystem::path(VYX_SOURCE_DIR) / "examples" / "recipe.toml",
      std::filesystem::path(VYX_SOURCE_DIR) / "bench" / "ten-steps.toml"};
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const RecipeText written = RecipeFileText(ReadRecipeFile(file));
    EXPECT_EQ(written.text, ReadBytes(file));
    EXPECT_TRUE(written.droppedComments.empty());
  }
}

struct Edit {
  const char* what;
  std::function<void(Recipe&)> change;
  std::string expected;  // the whole text, with "@" for every line of the untouched steps
  std::vector<std::string> dropped;
};

// The hand-written fixture's three steps, as written.
const std::string kStep1 =
    "# Shorter SMG ranges.\n"
    "[[step]]\n"
    "name = \"SMG range\"   # shown in the summary\n"
    "start = 'is TAmmunitionDescriptor'\n"
    "inside = \"'WTYP_SMG'\"\n"
    "end_at_bracket = true\n"
    "search = \"PorteeMaximale                    = \"\n"
    "multiply = \"0.5\"     # halve\n"
    "\n";
const std::string kStep2 =
    "# Cheaper recon units;\n"
    "# the cost is the same everywhere.\n"
    "[[step]]\n"
    "start = \"is TEntityDescriptor\"\n"
    "inside = \"'Reco'\"\n"
    "end = \")\"\n"
    "search = \"ProductionRessourcesNeeded\"\n"
    "set = \"40\"\n"
    "\n";
const std::string kStep3 =
    "[[step]]\n"
    "start = \"TTagsModuleDescriptor\"\n"
    "end = \"]\"\n"
    "search = '\"OldTag\"'\n"
    "replace = '\"NewTag\"'\n"
    "expect = 0           # this step may find nothing\n"
    "# end of the recipe\n";
const std::string kTop =
    "# Balance pass for the new game version.\n"
    "files = [\"**/*.vyx\"]   # every descriptor file\n"
    "\n";

TEST(RecipeFileText, AnEditedHandWrittenFileKeepsItsCommentsAndChangesOnlyWhatChanged) {
  ASSERT_EQ(ReadBytes(kFixtures / "hand-written.toml"), kTop + kStep1 + kStep2 + kStep3);
  const Edit edits[] = {
      {"a value",
       [](Recipe& r) { r.steps[0].actionText = u"0.25"; },
       kTop +
           "# Shorter SMG ranges.\n[[step]]\nname = \"SMG range\"   # shown in the summary\n"
           "start = 'is TAmmunitionDescriptor'\ninside = \"'WTYP_SMG'\"\nend_at_bracket = true\n"
           "search = \"PorteeMaximale                    = \"\nmultiply = \"0.25\"     # "
           "halve\n\n" +
           kStep2 + kStep3,
       {}},
      {"the action and the end rule",
       [](Recipe& r) {
         r.steps[1].action = StepAction::AtMost;
         r.steps[1].end.clear();
         r.steps[1].endAtBracket = true;
       },
       kTop + kStep1 +
           "# Cheaper recon units;\n# the cost is the same everywhere.\n[[step]]\n"
           "start = \"is TEntityDescriptor\"\ninside = \"'Reco'\"\nend_at_bracket = true\n"
           "search = \"ProductionRessourcesNeeded\"\nat_most = \"40\"\n\n" +
           kStep3,
       {}},
      {"keys added beside the others, and keys back at their default dropped with their line",
       [](Recipe& r) {
         r.steps[0].name.clear();
         r.steps[0].inside.clear();
         r.steps[2].name = u"tags";
         r.steps[2].inside = u"Old";
         r.steps[2].expect = 1;
       },
       kTop +
           "# Shorter SMG ranges.\n[[step]]\nstart = 'is TAmmunitionDescriptor'\n"
           "end_at_bracket = true\nsearch = \"PorteeMaximale                    = \"\n"
           "multiply = \"0.5\"     # halve\n\n" +
           kStep2 +
           "[[step]]\nname = \"tags\"\nstart = \"TTagsModuleDescriptor\"\ninside = \"Old\"\n"
           "end = \"]\"\nsearch = '\"OldTag\"'\nreplace = '\"NewTag\"'\n# end of the recipe\n",
       {"# shown in the summary", "# this step may find nothing"}},
      {"steps moved, each with its comments",
       [](Recipe& r) { std::swap(r.steps[0], r.steps[2]); },
       kTop + kStep3 + "\n" + kStep2 + kStep1,
       {}},
      {"a step removed, and its comments with it",
       [](Recipe& r) { r.steps.erase(r.steps.begin() + 1); },
       kTop + kStep1 + kStep3,
       {"# Cheaper recon units;", "# the cost is the same everywhere."}},
      {"a step duplicated and a new one appended: written in the one layout",
       [](Recipe& r) {
         r.steps.insert(r.steps.begin() + 1, r.steps[0]);
         r.steps[1].name = u"SMG range again";
         r.steps.push_back(Step(u"x", u"y", StepAction::Set, u"3"));
       },
       kTop + kStep1 +
           "[[step]]\nname = \"SMG range again\"\nstart = \"is TAmmunitionDescriptor\"\n"
           "inside = \"'WTYP_SMG'\"\nend_at_bracket = true\n"
           "search = \"PorteeMaximale                    = \"\nmultiply = \"0.5\"\n\n" +
           kStep2 + kStep3 +
           "\n[[step]]\nstart = \"x\"\nend = \")\"\nsearch = \"y\"\nset = \"3\"\n",
       {}},
      {"the files list",
       [](Recipe& r) {
         r.files = {{"units/*.vyx", "*.txt"}};
       },
       "# Balance pass for the new game version.\n"
       "files = [\"units/*.vyx\", \"*.txt\"]   # every descriptor file\n\n" +
           kStep1 + kStep2 + kStep3,
       {}},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    Recipe recipe = ReadRecipeFile(kFixtures / "hand-written.toml");
    edit.change(recipe);
    const RecipeText written = RecipeFileText(recipe);
    EXPECT_EQ(written.text, edit.expected);
    EXPECT_EQ(written.droppedComments, edit.dropped);
    EXPECT_TRUE(written.layoutKept);
    EXPECT_EQ(Content(Read(written.text)), Content(recipe));
  }
}

TEST(RecipeFileText, KeysWrittenAtTheirDefaultsStayWhileTheirValuesDoNotChange) {
  const std::string source =
      "[[step]]\nname = \"\"\nstart = \"a\"\ninside = \"\"\nend = \"b\"\nsearch = \"c\"\n"
      "set = \"1\"\nexpect = 1";
  Recipe recipe = Read(source);
  recipe.steps[0].actionText = u"2";
  EXPECT_EQ(RecipeFileText(recipe).text,
            "[[step]]\nname = \"\"\nstart = \"a\"\ninside = \"\"\nend = \"b\"\nsearch = \"c\"\n"
            "set = \"2\"\nexpect = 1");
}

TEST(RecipeFileText, KeepsTheByteOrderMarkAndTheLineBreaksOfTheSource) {
  Recipe recipe = ReadRecipeFile(kFixtures / "notepad.toml");
  recipe.steps[0].inside = u"i";
  recipe.steps.push_back(Step(u"x", u"y", StepAction::Replace, u"z"));
  EXPECT_EQ(RecipeFileText(recipe).text,
            "\xEF\xBB\xBF# Written by Notepad\r\n[[step]]\r\nstart = \"a\"\r\ninside = \"i\"\r\n"
            "end = \"b\"\r\nsearch = \"c\"\r\nreplace = \"d\"\r\n\r\n[[step]]\r\nstart = \"x\"\r\n"
            "end = \")\"\r\nsearch = \"y\"\r\nreplace = \"z\"\r\n");
}

// A layout the writer cannot edit in place is written anew, and says that its comments are gone.
TEST(RecipeFileText, ALayoutThatCannotBeKeptIsWrittenAnewWithItsCommentsListedAsDropped) {
  const std::string sources[] = {
      "# inline\nstep = [{ start = \"a\", end = \"b\", search = \"c\", set = \"1\" }]  # one\n",
      "[[step]]  # a step\nstart = \"a\"\nend = \"b\"\nsearch = \"\"\"\nc\"\"\"\nset = \"1\"\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    Recipe recipe = Read(source);
    recipe.steps[0].actionText = u"2";
    const RecipeText written = RecipeFileText(recipe);
    Recipe fresh = recipe;
    fresh.sourceText.clear();
    EXPECT_EQ(written.text, RecipeFileText(fresh).text);
    EXPECT_EQ(Content(Read(written.text)), Content(recipe));
    EXPECT_FALSE(written.layoutKept);
    EXPECT_FALSE(written.droppedComments.empty());
    EXPECT_TRUE(written.droppedComments.front().starts_with("# "));
  }
}

TEST(WriteRecipeFile, WhatIsWrittenTheBatchToolReadsToTheSameRecipe) {
  ScratchFolder folder;
  const std::filesystem::path file = folder / "mine.toml";
  WriteBytes(file, "old");
  const Recipe recipe = MadeInWindow();
  WriteRecipeFile(file, RecipeFileText(recipe).text);
  EXPECT_EQ(Content(ReadRecipeFile(file)), Content(recipe));
  EXPECT_EQ(ReadBytes(file), ReadBytes(kFixtures / "made-in-window.toml"));
  EXPECT_EQ(folder.FileCount(), 1);
}

}  // namespace
}  // namespace vyx::testing
