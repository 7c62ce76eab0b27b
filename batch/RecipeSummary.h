#pragma once

#include <string>

#include "Recipe.h"
#include "RecipeRun.h"

namespace vyx {

// The table that ends a recipe run: one row per step (its number and name, the files it
// changed, the lines it found and changed), then the totals. Columns are aligned for a
// fixed-width font; each line ends with a line break.
std::string RecipeSummaryTable(const Recipe& recipe, const RecipeRunResult& result);

}  // namespace vyx
