// generate_vyx_folder <folder> [seed]: writes a folder of 3,000 generated VYX files shaped like a
// game's data folder (about 70 MB), for timing recipe runs over folders by hand or in a script.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "VyxFolderGenerator.h"

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  if (argc < 2 || argc > 3 ||
      (argc == 3 && std::from_chars(argv[2], argv[2] + std::string_view(argv[2]).size(), seed).ec !=
                        std::errc{})) {
    std::fputs("usage: generate_vyx_folder <folder> [seed]\n", stderr);
    return 2;
  }
  try {
    const auto size = vyx::testing::WriteVyxFolder(argv[1], seed);
    std::printf("%s: %llu files, %llu bytes, the largest %llu bytes\n", argv[1],
                static_cast<unsigned long long>(size.files),
                static_cast<unsigned long long>(size.bytes),
                static_cast<unsigned long long>(size.largest));
  } catch (const std::exception& failure) {
    std::fputs((std::string(failure.what()) + "\n").c_str(), stderr);
    return 1;
  }
  return 0;
}
