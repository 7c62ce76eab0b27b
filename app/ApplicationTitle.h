#pragma once

#include <QString>

namespace vyx {

// The application's title, the caption of its message boxes: the executable's file name without
// its folder, cut at the first ".", with every character after the first in lower case.
QString ApplicationTitle(const QString& executablePath);

}  // namespace vyx
