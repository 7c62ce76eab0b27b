#include "BenchmarkSupport.h"

#include <fstream>

#include "VyxFolderGenerator.h"
#include "VyxGenerator.h"

namespace vyx::bench {
namespace {

std::uint64_t StatusField(const std::string& name) {
  // Only digits are read from the file, so no locale can change the result.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) {
      std::uint64_t kilobytes = 0;
      for (char c : line) {
        if (c >= '0' && c <= '9') {
          kilobytes = kilobytes * 10 + static_cast<std::uint64_t>(c - '0');
        }
      }
      return kilobytes * 1024;
    }
  }
  return 0;
}

}  // namespace

std::filesystem::path GeneratedFile(std::uint64_t megabytes, testing::VyxFeatures features) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("vyx-bench-" + std::to_string(megabytes) + "mb" +
                     (features.nestedBrackets ? "-nested-brackets" : "") + ".vyx");
  if (!std::filesystem::exists(path)) {
    const auto partial = path.string() + ".partial";
    testing::WriteVyxFile(partial, megabytes * 1'000'000, 1, true, features);
    std::filesystem::rename(partial, path);
  }
  return path;
}

const std::filesystem::path& GeneratedFolder() {
  static const std::filesystem::path folder = [] {
    const auto made = std::filesystem::temp_directory_path() / "vyx-bench-folder";
    if (!std::filesystem::exists(made)) {
      const std::filesystem::path partial = made.string() + ".partial";
      std::filesystem::remove_all(partial);
      testing::WriteVyxFolder(partial);
      std::filesystem::rename(partial, made);
    }
    return made;
  }();
  return folder;
}

std::uint64_t ResidentBytes() {
  return StatusField("VmRSS");
}
std::uint64_t PeakResidentBytes() {
  return StatusField("VmHWM");
}

void ResetPeakMemory() {
  // Writing 5 to clear_refs starts the peak (VmHWM) afresh from the current resident size.
  std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace vyx::bench
