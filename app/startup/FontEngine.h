#pragma once

namespace vyx {

// Under Wine the system's glyph metrics and the glyphs it draws disagree by a pixel for some
// characters at some sizes (Liberation Sans at 11 pixels, the window's font at 100 %: "I" and
// "!"), and Qt's own Windows font engine, which draws each glyph into an image cut to those
// metrics, loses such a glyph entirely. There the program asks Qt for its FreeType engine, which
// reads the font files itself; on Windows proper the system's engine stays. Nothing is changed
// when the user chose the platform (QT_QPA_PLATFORM) himself. Call before the application object
// is made, which chooses the engine with the platform.
void ChooseFontEngine();

// Whether the program runs under Wine; false on any other system.
bool RunsUnderWine();

}  // namespace vyx
