// The start of every fuzz target that does arithmetic: the floating-point environment the
// program runs with, set once before the first input.
#include "FloatingPoint.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vyx::SetFloatingPointEnvironment();
  return 0;
}
