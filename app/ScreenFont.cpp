#include "ScreenFont.h"

#include <QWidget>

namespace vyx {

QFont FontOfCharacterHeight(const QString& family, int pixels, const QWidget& widget) {
  QFont font(family);
  // Without a hint, a family missing on this system may fall back to a proportional font.
  font.setStyleHint(QFont::TypeWriter);
  constexpr double kPointsPerInch = 72.0;
  font.setPointSizeF(pixels * kPointsPerInch / widget.logicalDpiY());
  return font;
}

}  // namespace vyx
