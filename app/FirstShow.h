#pragma once

#include "StartupShow.h"

class QWidget;

namespace vyx {

// Shows the main window for the first time: centred on its screen, and maximised or minimised
// when the program was started that way.
void ShowFirstTime(QWidget& window, StartupShow how);

}  // namespace vyx
