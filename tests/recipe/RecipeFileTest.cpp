#include <gtest/gtest.h>

#include <string>

#include "RecipeFile.h"

namespace vyx::testing {
namespace {

// A step that is fine, for the bad recipes below to differ from in one place.
constexpr std::string_view kGoodStep =
    "[[step]]\n"
    "start = \"is TEntityDescriptor\"\n"
    "end = \")\"\n"
    "search = \"Cost = \"\n"
    "set = \"40\"\n";

std::string Refusal(const std::string& text) {
  try {
    ParseRecipe(text, "r.toml");
  } catch (const ERecipeError& failure) {
    return failure.Message();
  }
  return "(accepted)";
}

TEST(ParseRecipe, ReadsEveryKeyExactlyAndKeepsWhereItStood) {
  const Recipe recipe = ParseRecipe(
      "# Halve SMG ranges, cost of recon units to 40, new tag name.\n"
      "files = [\"**/*.vyx\", \"units/*.txt\"]\n"
      "\n"
      "[[step]]\n"
      "name = \"SMG range\"\n"
      "start = \"is TAmmunitionDescriptor\"\n"
      "inside = \"'WTYP_SMG'\"\n"
      "end_at_bracket = true\n"
      "search = \"PorteeMaximale                    = \"\n"
      "multiply = \"0.5\"\n"
      "\n"
      "[[step]]\n"
      "start = \"  TTags \"  # blanks are kept\n"
      "end = \"]\"\n"
      "search = '\"OldTag\"'\n"
      "replace = '\"NewTag\"'\n"
      "expect = 0\n",
      "r.toml");
  ASSERT_EQ(recipe.steps.size(), 2u);
  EXPECT_EQ(recipe.files, (std::vector<std::string>{"**/*.vyx", "units/*.txt"}));
  const RecipeStep& first = recipe.steps[0];
  EXPECT_EQ(first.name, u"SMG range");
  EXPECT_EQ(first.start, u"is TAmmunitionDescriptor");
  EXPECT_EQ(first.inside, u"'WTYP_SMG'");
  EXPECT_TRUE(first.endAtBracket);
  EXPECT_EQ(first.end, u"");
  EXPECT_EQ(first.search, u"PorteeMaximale                    = ");
  EXPECT_EQ(first.action, StepAction::Multiply);
  EXPECT_EQ(first.actionText, u"0.5");
  EXPECT_EQ(first.expect, 1);
  const RecipeStep& second = recipe.steps[1];
  EXPECT_EQ(second.start, u"  TTags ");
  EXPECT_EQ(second.inside, u"");
  EXPECT_FALSE(second.endAtBracket);
  EXPECT_EQ(second.action, StepAction::Replace);
  EXPECT_EQ(second.actionText, u"\"NewTag\"");
  EXPECT_EQ(second.expect, 0);

  // Keys in the order written, each with its place, for messages and for a writer.
  std::vector<std::string> keys;
  for (const KeySource& key : first.keys) {
    keys.push_back(key.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "start", "inside", "end_at_bracket", "search",
                                            "multiply"}));
  EXPECT_EQ(first.header.begin, (TextPosition{4, 1}));
  EXPECT_EQ(first.Key("multiply")->keyRegion.begin, (TextPosition{10, 1}));
  EXPECT_EQ(first.Key("multiply")->valueRegion.begin, (TextPosition{10, 12}));
  EXPECT_EQ(second.Key("start")->valueRegion.begin, (TextPosition{13, 9}));
  EXPECT_EQ(recipe.filesKey->valueRegion.begin, (TextPosition{2, 9}));
  EXPECT_TRUE(recipe.sourceText.starts_with("# Halve SMG ranges"));
}

TEST(ParseRecipe, EachActionAndNonAsciiTexts) {
  for (const StepAction action : kStepActions) {
    const std::string key(ActionKey(action));
    SCOPED_TRACE(key);
    const Recipe recipe = ParseRecipe(
        "[[step]]\nstart = \"D\xC3\xA9"
        "fense\"\nend = \")\"\nsearch = \"\\u00DCbung = \"\n" +
            key + " = \"-2.5\"\n",
        "r.toml");
    ASSERT_EQ(recipe.steps.size(), 1u);
    EXPECT_EQ(recipe.steps[0].action, action);
    EXPECT_EQ(recipe.steps[0].actionText, u"-2.5");
    EXPECT_EQ(recipe.steps[0].start, u"D\u00E9fense");
    EXPECT_EQ(recipe.steps[0].search, u"\u00DCbung = ");
  }
  // Characters beyond ASCII beside escapes, in both kinds of string, in a name and a pattern.
  const Recipe mixed = ParseRecipe(
      "files = ['\xCE\xBB/*.vyx']\n[[step]]\nname = \"\xC3\xA9\\t\\u00E9\\\"\xF0\x9F\x98\x80\"\n"
      "start = '\\\xC3\xA9'\nend = \")\"\nsearch = \"x\"\nreplace = \"\xC3\xA9\\\\\"\n",
      "r.toml");
  EXPECT_EQ(mixed.files, (std::vector<std::string>{"\xCE\xBB/*.vyx"}));
  EXPECT_EQ(mixed.steps[0].name, u"\u00E9\t\u00E9\"\U0001F600");
  EXPECT_EQ(mixed.steps[0].start, u"\\\u00E9");
  EXPECT_EQ(mixed.steps[0].actionText, u"\u00E9\\");
  // Notepad writes a byte-order mark, and CR LF.
  EXPECT_EQ(ParseRecipe("\xEF\xBB\xBF[[step]]\r\nstart = \"a\"\r\nend = \"b\"\r\nsearch = \"c\"\r\n"
                        "replace = \"d\"\r\n",
                        "r.toml")
                .steps.size(),
            1u);
}

TEST(ParseRecipe, RefusesABadRecipeWithWhereAndWhatIsWrong) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string good(kGoodStep);
  const Case cases[] = {
      {"[[step]\nstart = \"a\"\n",
       "r.toml:1:8: Error while parsing table header: expected ']', saw '\\n'"},
      {good + "serach = \"x\"\n",
       "r.toml:6:1: unknown key \"serach\" in step 1; a step has the keys name, start, inside, "
       "end, "
       "end_at_bracket, search, replace, multiply, add, set, at_least, at_most and expect"},
      {"fils = [\"*.vyx\"]\n" + good,
       "r.toml:1:1: unknown key \"fils\"; a recipe has a files list and [[step]] tables"},
      {"[[step]]\nstart = \"a\"\nend = \"b\"\nsearch = \"c\"\n",
       "r.toml:1:1: step 1 has no action: give one of replace, multiply, add, set, at_least and "
       "at_most"},
      {good + "multiply = \"2\"\n",
       "r.toml:6:1: step 1 has two actions, set and multiply; give only one"},
      {good + "end_at_bracket = true\n",
       "r.toml:6:1: step 1 has both end and end_at_bracket; give only one"},
      {"[[step]]\nend = \"b\"\nsearch = \"c\"\nset = \"1\"\n",
       "r.toml:1:1: step 1 has no start text"},
      {"[[step]]\nstart = \"a\"\nend = \"b\"\nset = \"1\"\n",
       "r.toml:1:1: step 1 has no search text"},
      {"[[step]]\nstart = \"\"\nend = \"b\"\nsearch = \"c\"\nset = \"1\"\n",
       "r.toml:2:9: step 1 has no start text"},
      {"[[step]]\nstart = \"a\"\nsearch = \"c\"\nset = \"1\"\n",
       "r.toml:1:1: step 1 has no end: give end = \"TEXT\" or end_at_bracket = true"},
      {"[[step]]\nstart = \"a\"\nend_at_bracket = false\nsearch = \"c\"\nset = \"1\"\n",
       "r.toml:1:1: step 1 has no end: give end = \"TEXT\" or end_at_bracket = true"},
      {"[[step]]\nname = \"Range\"\nstart = \"a\"\nend = \"b\"\nsearch = \"c\"\nmultiply = "
       "\"0,5\"\n",
       "r.toml:6:12: the multiply text \"0,5\" of step 1 \"Range\" is not a number"},
      {"[[step]]\nstart = \"a\"\nend = \"b\"\nsearch = \"c\"\nat_least = \"\"\n",
       "r.toml:5:12: the at_least text \"\" of step 1 is not a number"},
      {"[[step]]\nstart = \"a\"\nend = \"b\"\nsearch = \"c\"\nmultiply = 0.5\n",
       "r.toml:5:12: multiply of step 1 must be a text in quotes, such as \"0.5\": a number is "
       "read "
       "exactly as written"},
      {"[[step]]\nstart = 5\nend = \"b\"\nsearch = \"c\"\nset = \"1\"\n",
       "r.toml:2:9: start of step 1 must be a text in quotes"},
      {good + "expect = \"2\"\n",
       "r.toml:6:10: expect of step 1 must be a whole number of lines, such as 0 or 3"},
      {good + "expect = -1\n",
       "r.toml:6:10: expect of step 1 is below 0; it is the fewest lines the step must find"},
      {good + "end_at_bracket = 1\n",
       "r.toml:6:1: step 1 has both end and end_at_bracket; give only one"},
      {"files = []\n" + good,
       "r.toml:1:9: the files list is empty; leave it out to take every *.vyx file"},
      {"files = \"*.vyx\"\n" + good,
       "r.toml:1:9: files must be a list of patterns, such as [\"**/*.vyx\"]"},
      {"files = [\"../*.vyx\"]\n" + good,
       "r.toml:1:9: the files pattern \"../*.vyx\" holds \"..\"; it names files below the folder "
       "the recipe runs on"},
      {good + "name = \"Cost\"\n" + good + "name = \"Cost\"\n",
       "r.toml:12:8: step 2 has the name of step 1, \"Cost\"; each step needs a name of its own"},
      {good + "search = \"x\"\n",
       "r.toml:6:10: Error while parsing key-value pair: cannot redefine existing string 'search'"},
      {"[[step]]\nstart = \"a\"\nend = \"b\"\nsearch = \"c\\nd\"\nset = \"1\"\n",
       "r.toml:4:10: the search text of step 1 holds a line break; each text must fit on one line"},
      {"[step]\nstart = \"a\"\n", "r.toml:1:1: write each step as a [[step]] table"},
      {"# nothing yet\n", "r.toml:1:1: the recipe has no steps; add a [[step]] table"},
      // What the TOML reader itself must not be given.
      {"[[step]]\nstart = \"a\" \xCE\xBB\n",
       "r.toml:2:13: a character beyond ASCII outside quotes; write texts in quotes"},
      {"[#", "r.toml:1:2: a key must start here, such as step or name"},
      {"[[step]]\nstart = '''\xC3\xA9'''\n",
       "r.toml:2:12: a character beyond ASCII in a multi-line text; write such a text on one line"},
      {"files = 881[\"\xC3\xA9\"]\n",
       "r.toml:1:12: Error while parsing decimal integer: expected digit, saw '['"},
      {"[\nstep]", "r.toml:1:2: a key must start here, such as step or name"},
      {"[[ }]]", "r.toml:1:4: a key must start here, such as step or name"},
      {"[[step]]\nstart = { & = 1 }\n", "r.toml:2:11: a key must start here, such as step or name"},
      {"[[step]]\nstart = \"\xFF\"\n", "r.toml:2:10: the recipe is not UTF-8 text here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Refusal(c.text), c.message);
  }
}

TEST(ParseRecipe, ListsEveryFaultInTheOrderOfTheFile) {
  const std::string message = Refusal(
      "[[step]]\nserach = \"x\"\nstart = \"a\"\nmultiply = 0.5\nadd = \"0,5\"\n"
      "[[step]]\nstart = \"a\"\nend = \"b\"\nsearch = \"c\"\nset = \"1,5\"\n");
  EXPECT_EQ(message,
            "r.toml:1:1: step 1 has no search text\n"
            "r.toml:1:1: step 1 has no end: give end = \"TEXT\" or end_at_bracket = true\n"
            "r.toml:2:1: unknown key \"serach\" in step 1; a step has the keys name, start, "
            "inside, end, end_at_bracket, search, replace, multiply, add, set, at_least, at_most "
            "and expect\n"
            "r.toml:4:12: multiply of step 1 must be a text in quotes, such as \"0.5\": a number "
            "is read exactly as written\n"
            "r.toml:5:1: step 1 has two actions, multiply and add; give only one\n"
            "r.toml:10:7: the set text \"1,5\" of step 2 is not a number");
}

}  // namespace
}  // namespace vyx::testing
