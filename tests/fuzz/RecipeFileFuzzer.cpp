// Reading recipe files: any bytes either give a recipe that can run or are refused with faults
// that point into the text, never another failure; a recipe read has every key it keeps in the
// order of the text, one action per step, and reads the same again. Written out again, unchanged
// or with a value changed, it reads back to what it says: unchanged, as its own bytes or in the
// writer's one layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "RecipeFile.h"
#include "RecipeFileWriter.h"
#include "RecipeProblems.h"

namespace vyx::fuzz {
namespace {

int LineCount(std::string_view text) {
  int lines = 1;
  for (const char c : text) {
    lines += c == '\n' ? 1 : 0;
  }
  return lines;
}

bool IsActionKey(std::string_view key) {
  for (const StepAction action : kStepActions) {
    if (ActionKey(action) == key) {
      return true;
    }
  }
  return false;
}

// What the recipe says, without where it said it.
Recipe Said(Recipe recipe) {
  recipe.sourceText.clear();
  recipe.filesKey.reset();
  for (RecipeStep& step : recipe.steps) {
    step.header = {};
    step.keys.clear();
  }
  return recipe;
}

void CheckWritten(const Recipe& recipe, std::string_view text) {
  const std::string written = RecipeFileText(recipe).text;
  VYX_REQUIRE(written == text || written == RecipeFileText(Said(recipe)).text,
              "an unchanged recipe is written as its text or in the one layout");
  Recipe changed = recipe;
  changed.steps.front().actionText =
      changed.steps.front().action == StepAction::Replace ? u"new \"text\"" : u"-12.5";
  changed.steps.front().name.clear();
  changed.steps.back().expect = 3;
  changed.steps.push_back(changed.steps.front());
  changed.steps.back().header = {};
  VYX_REQUIRE(Said(ParseRecipe(RecipeFileText(changed).text, "w.toml")) == Said(changed),
              "a changed recipe reads back to what it says");
}

void CheckRecipe(const Recipe& recipe, std::string_view text) {
  VYX_REQUIRE(recipe.sourceText == text, "the recipe keeps its text");
  VYX_REQUIRE(RecipeProblems(recipe).empty(), "a recipe read has no problem");
  VYX_REQUIRE(!recipe.steps.empty(), "a recipe read has steps");
  for (const RecipeStep& step : recipe.steps) {
    int actions = 0;
    TextPosition last;
    for (const KeySource& key : step.keys) {
      actions += IsActionKey(key.key) ? 1 : 0;
      VYX_REQUIRE(last < key.keyRegion.begin, "keys in the order of the text: " + key.key);
      last = key.keyRegion.begin;
    }
    VYX_REQUIRE(actions == 1, "one action per step");
    VYX_REQUIRE(step.Key(ActionKey(step.action)) != nullptr, "the action is the one written");
  }
  VYX_REQUIRE(ParseRecipe(text, "r.toml") == recipe, "a recipe reads the same again");
  CheckWritten(recipe, text);
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    fuzz::CheckRecipe(ParseRecipe(text, "r.toml"), text);
  } catch (const ERecipeError& failure) {
    VYX_REQUIRE(!failure.Faults().empty(), "a refusal names a fault");
    const int lines = fuzz::LineCount(text);
    for (const RecipeFault& fault : failure.Faults()) {
      VYX_REQUIRE(fault.position.line >= 1 && fault.position.line <= lines + 1 &&
                      fault.position.column >= 1,
                  "the fault points into the text: " + fault.message);
      VYX_REQUIRE(!fault.message.empty(), "every fault says what is wrong");
    }
  }
  return 0;
}
