#pragma once

namespace Ui {
class TForm22;
}

namespace vyx {

// How the main window's controls follow its size. At the default size they stand where the
// window's design puts them. Wider, the path field and both columns of texts share the room
// with the result list; narrower, the path field and the left column give way until they are as
// narrow as a field may be or as their labels are long, which sets the window's minimum size.
// The splitters stop where a panel's controls would be cut (or collapse it, further on), and
// extra height goes to the editor.
void LayOutForm22(Ui::TForm22& ui);

}  // namespace vyx
