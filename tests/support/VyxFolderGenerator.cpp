#include "VyxFolderGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "VyxGenerator.h"

namespace vyx::testing {
namespace {

using namespace std::string_view_literals;

// A 64-bit linear congruential step (Knuth's MMIX constants): fully defined arithmetic, so the
// folder is the same everywhere.
class Steps {
 public:
  explicit Steps(std::uint64_t seed) : state_(seed * 2 + 1) {}
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return state_ >> 11;
  }
  // Uniform in [0, 1).
  double Unit() {
    return static_cast<double>(Next()) / static_cast<double>(std::uint64_t{1} << 53);
  }

 private:
  std::uint64_t state_;
};

constexpr std::array kTop{"Gameplay"sv, "Gfx"sv, "Sound"sv, "UserInterface"sv, "Mods"sv};
constexpr std::array kMiddle{"Ammunition"sv, "Weapons"sv,  "Units"sv,    "Effects"sv,
                             "Depiction"sv,  "Campaign"sv, "Missions"sv, "Shared"sv};

// A few large files (1 to 5 MB) such as a game's big tables; the rest between 2 and 60 KB,
// small ones more common, as in a real folder.
constexpr std::uint64_t kLargeFiles = 6;

std::uint64_t FileBytes(std::uint64_t index, Steps& steps) {
  if (index % (kVyxFolderFiles / kLargeFiles) == kVyxFolderFiles / kLargeFiles / 2) {
    return 1'000'000 + static_cast<std::uint64_t>(steps.Unit() * 4'000'000);
  }
  // Log-uniform between 2 and 60 KB.
  return static_cast<std::uint64_t>(2'000.0 * std::pow(30.0, steps.Unit()));
}

}  // namespace

VyxFolderSize WriteVyxFolder(const std::filesystem::path& folder, std::uint64_t seed) {
  Steps steps(seed);
  VyxFolderSize size;
  for (std::uint64_t index = 0; index < kVyxFolderFiles; ++index) {
    const std::uint64_t bytes = FileBytes(index, steps);
    std::filesystem::path place = folder / kTop[steps.Next() % kTop.size()];
    place /= kMiddle[steps.Next() % kMiddle.size()];
    if (steps.Next() % 3 == 0) {
      place /= "Part_" + std::to_string(steps.Next() % 4);
    }
    std::filesystem::create_directories(place);
    const VyxTextSize written = WriteVyxFile(
        place / ("Descriptors_" + std::to_string(index) + ".vyx"), bytes, seed * 100'003 + index);
    ++size.files;
    size.bytes += written.bytes;
    size.largest = std::max(size.largest, written.bytes);
  }
  return size;
}

}  // namespace vyx::testing
