#include "FontEngine.h"

namespace vyx {

bool RunsUnderWine() {
  return false;
}

// Qt draws with FreeType here already.
void ChooseFontEngine() {}

}  // namespace vyx
