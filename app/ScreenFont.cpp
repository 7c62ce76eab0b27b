#include "ScreenFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

namespace vyx {
namespace {

// Wine without its own fonts matches every missing family with its first installed face, which
// can be a mathematical one that line edits draw nothing with, whatever the hint says.
bool MatchingHonoursHints(const QString& family) {
  QFont sans(family);
  sans.setStyleHint(QFont::SansSerif);
  QFont serif(family);
  serif.setStyleHint(QFont::Serif);
  return QFontInfo(sans).family() != QFontInfo(serif).family();
}

QString CommonProportionalFamily(const QFontInfo& matched) {
  for (const char* common : {"Segoe UI", "Arial", "Liberation Sans", "DejaVu Sans"}) {
    const QString family = QString::fromLatin1(common);
    if (QFontDatabase::hasFamily(family)) {
      return family;
    }
  }
  return matched.family();
}

}  // namespace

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
  if (!fixedPitch) {
    return MatchingHonoursHints(family) ? matched.family() : CommonProportionalFamily(matched);
  }
  if (matched.fixedPitch()) {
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

void StandInForMissingFamily(const QString& family, QFont::StyleHint hint) {
  if (!QFontDatabase::hasFamily(family)) {
    QFont::insertSubstitution(family, InstalledFamily(family, hint));
  }
}

}  // namespace vyx
