#pragma once

#include <QFont>
#include <filesystem>

#include "FieldTexts.h"
#include "LineDocument.h"

namespace vyx {

// What the recipe window needs of the main window: the loaded document, the fields as they
// stand, and the few things it has the main window do. The main window implements it.
class RecipeHost {
 public:
  virtual ~RecipeHost() = default;

  // The loaded document; the recipe window reads and changes it only through its interface.
  virtual LineDocument& RecipeDocument() = 0;
  // The main window's texts, its end rule and its chosen action as they stand.
  virtual FieldTexts RecipeFields() const = 0;
  // The recipe changed the document, as an Apply does.
  virtual void RecipeApplied() = 0;
  // Shows a line (from 0) of the document in the editor.
  virtual void ShowRecipeLine(int line) = 0;
  // Loads the file into the editor, asking first about changes not saved, and shows the line
  // (from 0); false when the document was kept.
  virtual bool LoadRecipeResult(const std::filesystem::path& file, int line) = 0;
  // The font in which previews show lines: the result list's.
  virtual QFont PreviewFont() const = 0;
};

}  // namespace vyx
