#pragma once

#include <string>

namespace vyx {

// x in the general format with 15 significant digits and "." as the decimal separator: fixed
// notation from 0.0001 up to but not including 1E15 (after rounding to 15 digits), scientific
// notation such as 1.5E-7 or 3E300 otherwise. Zeros and subnormal values give "0", infinities
// "INF" and "-INF", a NaN "NAN". At most 23 characters; never fails.
std::u16string FormatNumber(long double x);

}  // namespace vyx
