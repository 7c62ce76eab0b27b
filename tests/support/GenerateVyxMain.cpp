// generate_vyx <path> <megabytes> [seed]: writes a generated VYX file (with a byte-order mark) for
// trying the editor or a benchmark by hand on a file of a chosen size.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "VyxGenerator.h"

namespace {

// Decimal megabytes, as the benchmarks count them.
constexpr std::uint64_t kMegabyte = 1'000'000;

bool ParseUnsigned(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc{} && result.ptr == end;
}

std::string Decimal(std::uint64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t megabytes = 0;
  std::uint64_t seed = 1;
  if (argc < 3 || argc > 4 || !ParseUnsigned(argv[2], megabytes) ||
      megabytes > UINT64_MAX / kMegabyte || (argc == 4 && !ParseUnsigned(argv[3], seed))) {
    std::fputs(
        "usage: generate_vyx <path> <megabytes> [seed]\n"
        "  megabytes: whole units of 1000000 bytes; seed: unsigned integer, default 1\n",
        stderr);
    return 2;
  }
  try {
    const auto size = vyx::testing::WriteVyxFile(argv[1], megabytes * kMegabyte, seed);
    const std::string report = std::string(argv[1]) + ": " + Decimal(size.bytes) + " bytes, " +
                               Decimal(size.lines) + " lines\n";
    std::fputs(report.c_str(), stdout);
  } catch (const std::exception& failure) {
    std::fputs((std::string(failure.what()) + "\n").c_str(), stderr);
    return 1;
  }
  return 0;
}
