#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "LocateSink.h"
#include "VyxGenerator.h"

namespace vyx::bench {

// A generated VYX file of about the given size in the temporary folder, made on first use and
// kept for later runs (the generator is deterministic, so a kept file is the same file).
std::filesystem::path GeneratedFile(std::uint64_t megabytes, testing::VyxFeatures features = {});

// The generated folder of 3,000 files shaped like a game's data folder, made the same way and
// kept beside it; the recipe benchmarks work on copies of it.
const std::filesystem::path& GeneratedFolder();

// Resident memory of this process in bytes: now, and the peak since ResetPeakMemory.
std::uint64_t ResidentBytes();
std::uint64_t PeakResidentBytes();
void ResetPeakMemory();

// Keeps only the listed line indexes, so that only the walk is measured.
class ListingSink : public LocateSink {
 public:
  std::vector<int> lines;
  void Found(int line) override { lines.push_back(line); }
};

}  // namespace vyx::bench
