#include "ScreenFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

namespace vyx {

QFont FontOfCharacterHeight(const QString& family, int pixels, const QWidget& widget) {
  QFont font(InstalledFamily(family, QFont::TypeWriter));
  font.setStyleHint(QFont::TypeWriter);
  constexpr double kPointsPerInch = 72.0;
  font.setPointSizeF(pixels * kPointsPerInch / widget.logicalDpiY());
  return font;
}

QString InstalledFamily(const QString& family, QFont::StyleHint hint) {
  if (QFontDatabase::hasFamily(family)) {
    return family;
  }
  QFont wanted(family);
  wanted.setStyleHint(hint);
  const QFontInfo matched(wanted);
  const bool fixedPitch = hint == QFont::TypeWriter || hint == QFont::Monospace;
  if (!fixedPitch || matched.fixedPitch()) {
    return matched.family();
  }
  // Windows matches a missing family with the hint to its default proportional font.
  const QString systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  if (QFontDatabase::hasFamily(systemFixed) && QFontDatabase::isFixedPitch(systemFixed)) {
    return systemFixed;
  }
  for (const QString& candidate : QFontDatabase::families()) {
    if (QFontDatabase::isFixedPitch(candidate) && QFontDatabase::isSmoothlyScalable(candidate)) {
      return candidate;
    }
  }
  return matched.family();
}

}  // namespace vyx
