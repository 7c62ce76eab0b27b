#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FontEngine.h"

namespace vyx {
namespace {

std::string Platform() {
  const char* value = std::getenv("QT_QPA_PLATFORM");
  return value == nullptr ? "" : value;
}

TEST(FontEngine, UnderWineTheFreeTypeEngineUnlessTheUserChoseAPlatform) {
  _putenv_s("QT_QPA_PLATFORM", "offscreen");
  ChooseFontEngine();
  EXPECT_EQ(Platform(), "offscreen");

  _putenv_s("QT_QPA_PLATFORM", "");  // removes it
  ChooseFontEngine();
  EXPECT_EQ(Platform(), RunsUnderWine() ? "windows:fontengine=freetype" : "");
}

}  // namespace
}  // namespace vyx
