#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Recipe.h"

namespace vyx {

// Something in a recipe that keeps it from running, for the user: which step (none for the
// recipe as a whole) and which key, as a recipe file writes it ("start", "multiply", "files"),
// so that a reader of a file can point at its line and the window at its cell.
struct RecipeProblem {
  std::optional<std::size_t> step;
  std::string key;  // empty for the step or the recipe as a whole
  std::string message;

  bool operator==(const RecipeProblem&) const = default;
};

// What is wrong with one step on its own, the step at index in its recipe: a missing start or
// search text, no end and no end_at_bracket or both, a number text that is not a number, a text
// holding a line break, a negative expect.
std::vector<RecipeProblem> StepProblems(const RecipeStep& step, std::size_t index);

// What is wrong with the recipe: every step's problems, then two steps of the same name, no step
// at all, an empty or unusable list of file patterns. Empty when the recipe can run.
std::vector<RecipeProblem> RecipeProblems(const Recipe& recipe);

}  // namespace vyx
