#pragma once

#include <limits>

// Every number the program reads, multiplies and writes is an 80-bit x87 extended real.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the 80-bit x87 extended format (64-bit significand)");

namespace vyx {

// The floating-point environment that all real arithmetic of the program relies on: the x87 unit
// at a 64-bit significand, rounding to nearest with ties to even, every exception masked (no
// traps: failures are found by testing the status flags), and the status flags clear. Call it
// on the user-interface thread at start-up and again after a failure was handled, so that the
// next action starts from a clean state.
void SetFloatingPointEnvironment();

// Forgets the status flags; the first half of a checked arithmetic step.
void ClearFloatingPointStatus();

// The second half: turns a raised status flag into the program's failure. Invalid operation
// (EInvalidOp) is tested first, then division by zero (EZeroDivide), then overflow (EOverflow).
// Underflow, inexact results and denormal operands are not failures and are ignored.
void CheckFloatingPointStatus();

// a × b rounded to an extended real. Overflow throws EOverflow and an infinity times zero throws
// EInvalidOp; an underflow gives a subnormal value or zero without failure.
long double MultiplyChecked(long double a, long double b);

// a + b rounded to an extended real, under the same rules: overflow throws EOverflow, and an
// infinity plus the opposite infinity throws EInvalidOp.
long double AddChecked(long double a, long double b);

// Hands a value through an empty assembler statement that the optimiser must treat as reading
// and changing it, and as touching all memory. The compiler assumes that floating-point
// arithmetic has no side effects: without this it folds constant operands at compile time (so no
// flag is ever raised) and moves an operation past the flag test that follows it. Put the
// operands of a checked operation through it after the flags are cleared, and its result before
// they are tested. The "t" constraint keeps the value on top of the x87 stack: no memory trip.
inline long double FloatingPointBarrier(long double x) {
  __asm__ __volatile__("" : "+t"(x) : : "memory");
  return x;
}

}  // namespace vyx
