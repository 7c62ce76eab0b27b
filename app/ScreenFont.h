#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace vyx {

// A monospaced font whose character height (the em size, without internal leading) is the given
// number of pixels on the widget's screen, in the family the system has for the given one
// (InstalledFamily). It is given as a point size: the editor takes its line height from the point
// size and gets it wrong for a font set in pixels.
QFont FontOfCharacterHeight(const QString& family, int pixels, const QWidget& widget);

// The family itself when the system has it, otherwise the installed family that stands in for
// it: the one the system's font matching picks for it and the hint ("Liberation Mono" for a
// missing "Courier New" on Linux), for a fixed-pitch hint a fixed-pitch family even where
// that matching would pick a proportional one, and a common proportional family where that
// matching ignores the hint. Consumers that see only a family name, such as
// the editor component's styles, need the name of a family that exists.
QString InstalledFamily(const QString& family, QFont::StyleHint hint);

// Makes every font of the family, such as those the forms name, use InstalledFamily's stand-in
// when the system lacks it.
void StandInForMissingFamily(const QString& family, QFont::StyleHint hint);

}  // namespace vyx
