#include "OpenFileLimit.h"

namespace vyx {

// A Windows process may hold millions of handles.
void RaiseOpenFileLimit() {}

}  // namespace vyx
