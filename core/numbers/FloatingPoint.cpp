#include "FloatingPoint.h"

#include <cfenv>

#include "Exception.h"

namespace vyx {
namespace {

// The x87 control word's precision field (bits 8-9, 11 = 64-bit significand), rounding field
// (bits 10-11, 00 = to nearest) and exception masks (bits 0-5, all set = no traps).
constexpr unsigned kPrecisionField = 0x0300;
constexpr unsigned kPrecisionExtended = 0x0300;
constexpr unsigned kRoundingField = 0x0C00;
constexpr unsigned kRoundingNearest = 0x0000;
constexpr unsigned kExceptionMasks = 0x003F;

// The precision field has no interface in <cfenv>; the x87 instructions set it directly, as
// the status-word checks below read the unit directly.
void SetX87ControlWord() {
  unsigned short word;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  word = static_cast<unsigned short>((word & ~(kPrecisionField | kRoundingField)) |
                                     kPrecisionExtended | kRoundingNearest | kExceptionMasks);
  __asm__ __volatile__("fldcw %0" : : "m"(word));
}

}  // namespace

void SetFloatingPointEnvironment() {
  SetX87ControlWord();
  // Also reaches the SSE unit, which the window toolkit's double arithmetic uses.
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// All checked arithmetic is on long double, which only the x87 unit does, so only its status
// word needs clearing and testing. That is a single instruction each, where feclearexcept also
// saves and reloads the whole x87 environment and the SSE state: about ten times the cost, paid
// twice for every multiplied line. These are the status word's flags that are failures.
constexpr unsigned short kInvalidFlag = 0x01;
constexpr unsigned short kZeroDivideFlag = 0x04;
constexpr unsigned short kOverflowFlag = 0x08;

void ClearFloatingPointStatus() {
  __asm__ __volatile__("fnclex" : : : "memory");
}

void CheckFloatingPointStatus() {
  unsigned short status;
  __asm__ __volatile__("fnstsw %0" : "=am"(status) : : "memory");
  if (status & kInvalidFlag) {
    throw EInvalidOp();
  }
  if (status & kZeroDivideFlag) {
    throw EZeroDivide();
  }
  if (status & kOverflowFlag) {
    throw EOverflow();
  }
}

long double MultiplyChecked(long double a, long double b) {
  ClearFloatingPointStatus();
  const long double product =
      FloatingPointBarrier(FloatingPointBarrier(a) * FloatingPointBarrier(b));
  CheckFloatingPointStatus();
  return product;
}

long double AddChecked(long double a, long double b) {
  ClearFloatingPointStatus();
  const long double sum = FloatingPointBarrier(FloatingPointBarrier(a) + FloatingPointBarrier(b));
  CheckFloatingPointStatus();
  return sum;
}

}  // namespace vyx
