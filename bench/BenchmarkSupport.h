#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "LocateView.h"

namespace vyx::bench {

// A generated VYX file of about the given size in the temporary folder, made on first use and
// kept for later runs (the generator is deterministic, so a kept file is the same file).
std::filesystem::path GeneratedFile(std::uint64_t megabytes);

// Resident memory of this process in bytes: now, and the peak since ResetPeakMemory.
std::uint64_t ResidentBytes();
std::uint64_t PeakResidentBytes();
void ResetPeakMemory();

// The window's part of Locate, reduced to keeping the listed line indexes, so that only the walk
// is measured.
class ListingView : public LocateView {
 public:
  std::vector<int> lines;
  void BeginResults() override { lines.clear(); }
  void AddResult(ResultEntry entry) override { lines.push_back(entry.line); }
  void EndResults() override {}
  void SetStatusText(std::u16string_view) override {}
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  void Repaint() override {}
  void SetApplyEnabled(bool) override {}
  std::uint32_t TickCount() override { return 0; }
};

}  // namespace vyx::bench
