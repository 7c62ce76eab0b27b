#pragma once

#include <cstdint>
#include <filesystem>

namespace vyx::testing {

// A folder of generated VYX files shaped like a game's data folder, for the benchmarks of runs
// over folders: 3,000 files in nested folders, most of 2 to 60 KB, a few of 1 to 5 MB, about
// 70 MB in all. The same seed gives the same names and bytes on every machine.
struct VyxFolderSize {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  std::uint64_t largest = 0;
};

inline constexpr std::uint64_t kVyxFolderFiles = 3000;

VyxFolderSize WriteVyxFolder(const std::filesystem::path& folder, std::uint64_t seed = 1);

}  // namespace vyx::testing
