// Ends with the show state it was started with (StartupShow as a number), for the tests that
// start it the way a shortcut would.
#include "StartupShow.h"

int main() {
  return static_cast<int>(vyx::StartupShowOfProcess());
}
