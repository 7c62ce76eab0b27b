#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

#include "ScreenFont.h"

namespace vyx {
namespace {

// The families the window asks for may be missing (Linux, Wine); the editor component then
// needs the name of an installed family that looks the part.
TEST(ScreenFont, AMissingFamilyBecomesAnInstalledOneOfTheSamePitch) {
  struct Case {
    const char* family;
    QFont::StyleHint hint;
    bool fixedPitch;
  };
  for (const Case& c : {Case{"Courier New", QFont::TypeWriter, true},
                        Case{"No Such Family 7f3a", QFont::TypeWriter, true},
                        Case{"Tahoma", QFont::SansSerif, false}}) {
    SCOPED_TRACE(c.family);
    const QString family = InstalledFamily(QString::fromLatin1(c.family), c.hint);
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    if (c.fixedPitch) {
      EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
    }
    if (QFontDatabase::hasFamily(QString::fromLatin1(c.family))) {
      EXPECT_EQ(family, QString::fromLatin1(c.family));
    }
  }
}

TEST(ScreenFont, TheCharacterHeightIsInPixelsOnTheScreenAndTheFontFixedPitch) {
  const QWidget widget;
  for (const int pixels : {11, 13}) {
    const QFont font = FontOfCharacterHeight(QStringLiteral("Courier New"), pixels, widget);
    EXPECT_EQ(QFontInfo(font).pixelSize(), pixels);
    EXPECT_TRUE(QFontInfo(font).fixedPitch());
  }
}

}  // namespace
}  // namespace vyx
