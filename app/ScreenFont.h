#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace vyx {

// A font whose character height (the em size, without internal leading) is the given number of
// pixels on the widget's screen. It is given as a point size: the editor takes its line height
// from the point size and gets it wrong for a font set in pixels.
QFont FontOfCharacterHeight(const QString& family, int pixels, const QWidget& widget);

}  // namespace vyx
