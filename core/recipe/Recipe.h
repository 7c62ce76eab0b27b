#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BlockLocator.h"

namespace vyx {

// A place in a recipe's text: 1-based line and column, 0 when the recipe was not read from a
// text (one made in the window).
struct TextPosition {
  int line = 0;
  int column = 0;

  bool operator==(const TextPosition&) const = default;
  auto operator<=>(const TextPosition&) const = default;
};

struct TextRegion {
  TextPosition begin;
  TextPosition end;

  bool operator==(const TextRegion&) const = default;
};

// Where one key of a recipe file and its value stand, so that messages can point at them and a
// writer can change a value in place and keep everything around it (comments included).
struct KeySource {
  std::string key;
  TextRegion keyRegion;
  TextRegion valueRegion;

  bool operator==(const KeySource&) const = default;
};

// What a step does to each line it finds, one action per step.
enum class StepAction { Replace, Multiply, Add, Set, AtLeast, AtMost };

inline constexpr StepAction kStepActions[] = {StepAction::Replace, StepAction::Multiply,
                                              StepAction::Add,     StepAction::Set,
                                              StepAction::AtLeast, StepAction::AtMost};

// The action's name in a recipe file: "replace", "multiply", "add", "set", "at_least", "at_most".
std::string_view ActionKey(StepAction action);
// All but replace take a number text.
bool TakesNumber(StepAction action);

// One Locate with its four texts and one action on the lines it finds, applied to a file as the
// steps before it left it.
struct RecipeStep {
  std::u16string name;  // may be empty: then the step is known by its number
  std::u16string start;
  std::u16string inside;  // empty: every block qualifies
  std::u16string end;     // empty when the block ends at its closing bracket
  bool endAtBracket = false;
  std::u16string search;
  StepAction action = StepAction::Replace;
  std::u16string actionText;  // the replacement, or the number text exactly as written
  // The fewest lines the step must find over a whole run; fewer fails the run.
  std::int64_t expect = 1;

  // Where the step stood in the recipe's text: its [[step]] header, and its keys in the order
  // written. Empty for a step that was not read from a text.
  TextRegion header;
  std::vector<KeySource> keys;

  LocateTexts Locate() const;
  // The step's key as written, or nothing.
  const KeySource* Key(std::string_view key) const;

  bool operator==(const RecipeStep&) const = default;
};

// A list of edits to replay over a folder of files, and which of its files it is for.
struct Recipe {
  // Patterns of the files the recipe is for ("**/*.vyx"), relative to a folder it runs on, with
  // "/" between folders; nothing when the recipe does not say.
  std::optional<std::vector<std::string>> files;
  std::vector<RecipeStep> steps;

  // The text the recipe was read from (UTF-8) and where its files key stood; empty otherwise.
  std::string sourceText;
  std::optional<KeySource> filesKey;

  bool operator==(const Recipe&) const = default;
};

// How messages name a step: "step 2" or "step 2 "SMG range"" (index from 0, shown from 1).
std::string StepLabel(const RecipeStep& step, std::size_t index);

// Whether two recipes say the same (their files and their steps' texts, actions and
// expectations), wherever and however they were written.
bool SaySame(const RecipeStep& a, const RecipeStep& b);
bool SaySame(const Recipe& a, const Recipe& b);

}  // namespace vyx
