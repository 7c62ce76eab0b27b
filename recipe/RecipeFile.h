#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Exception.h"
#include "Recipe.h"

namespace vyx {

// One fault of a recipe file: where it is and what is wrong.
struct RecipeFault {
  TextPosition position;
  std::string message;

  bool operator==(const RecipeFault&) const = default;
};

// A recipe file that cannot be run. Its message lists every fault in the order of the file,
// one line each: "FILE:LINE:COLUMN: message".
class ERecipeError : public Exception {
 public:
  ERecipeError(std::string shownName, std::vector<RecipeFault> faults);
  const std::vector<RecipeFault>& Faults() const { return faults_; }

 private:
  std::vector<RecipeFault> faults_;
};

// A recipe from the text of a recipe file (TOML), named shownName in messages. Refuses, with
// ERecipeError, a text that is not TOML, an unknown key (a misspelt "serach" is not passed
// over), a value of the wrong kind (numbers are written as texts, so that they are read exactly
// as written), a step with no action or two, with both end and end_at_bracket, and everything
// RecipeProblems finds. The recipe keeps the text and where each key stood in it.
Recipe ParseRecipe(std::string_view text, const std::string& shownName);

// The recipe in a file, named by its path in messages. Throws EFOpenError when it cannot be read,
// ERecipeError as ParseRecipe.
Recipe ReadRecipeFile(const std::filesystem::path& path);

// The version of toml++, which reads and checks recipe files, as "3.3.0": for the About box.
std::string TomlReaderVersion();

}  // namespace vyx
