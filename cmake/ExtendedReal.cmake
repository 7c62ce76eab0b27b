# All real arithmetic relies on long double being the x87 80-bit extended format
# (64-bit significand, exponent range up to 2^16383). Refuse to build anywhere else.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
  #include <limits>
  static_assert(std::numeric_limits<long double>::digits == 64);
  static_assert(std::numeric_limits<long double>::max_exponent == 16384);
  static_assert(std::numeric_limits<long double>::min_exponent == -16381);
  int main() { return 0; }
]=] VYX_HAS_X87_EXTENDED_LONG_DOUBLE)
if(NOT VYX_HAS_X87_EXTENDED_LONG_DOUBLE)
  message(FATAL_ERROR
    "long double on this compiler and target is not the 80-bit extended format with a 64-bit "
    "significand. The number code needs exactly that format; build with g++ for x86 or x86-64.")
endif()
