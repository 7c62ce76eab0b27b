#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Recipe.h"

namespace vyx {

// A recipe file's text, and what of the text the recipe was read from it could not keep.
struct RecipeText {
  std::string text;
  // The comments ("# ...") of the recipe's source text that the new text does not hold, in the
  // order of the source: those of steps removed or of a key line dropped, or all of them when
  // the source's layout could not be kept.
  std::vector<std::string> droppedComments;
  // False when the source's layout could not be kept and the recipe was written anew.
  bool layoutKept = true;
};

// The text of a recipe file that ParseRecipe reads back to the same recipe.
//
// A recipe without a source text is written in one layout: the files list, then each step as a
// [[step]] table with its keys in the order name, start, inside, end or end_at_bracket, search,
// the action, expect, one per line; keys at their defaults (no name, no inside, expect 1) are
// left out. Texts go in double quotes with escapes, or in single quotes where the text holds a
// double quote or a backslash and needs no escape. The same recipe always gives the same bytes.
//
// A recipe read from a text (Recipe::sourceText) is written as that text with only what changed
// changed: each step whose header is that of a step of the source keeps its lines, its comments
// and the comment lines just above its header, and moves with them to where it now stands; only
// its changed values are rewritten in place, a key it now needs goes beside the others, a key
// back at its default (no name, no inside, expect 1) goes with its line. Other steps are written
// as above, at their places. The byte-order mark and the kind of line break of the source are
// kept. Where the source's layout does not allow that (a step written as an inline table, a value
// running over several lines), or the text would not read back to the recipe, the recipe is
// written in the one layout and every comment of the source is listed as dropped.
RecipeText RecipeFileText(const Recipe& recipe);

// Writes the text to the file, which is replaced only once the whole text is on the disk: a
// failure leaves the old file as it was. Throws EFCreateError or EWriteError.
void WriteRecipeFile(const std::filesystem::path& path, std::string_view text);

}  // namespace vyx
