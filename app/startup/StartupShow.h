#pragma once

namespace vyx {

// How the program was asked to show its main window when it was started: a shortcut or the
// command that started it may ask for a maximised or a minimised window.
enum class StartupShow { Normal, Maximized, Minimized };

// The show state the process was started with; Normal where the system has no such notion.
StartupShow StartupShowOfProcess();

}  // namespace vyx
