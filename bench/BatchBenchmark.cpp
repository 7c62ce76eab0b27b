// The batch tool's whole job on a 100 MB VYX file: load, locate, multiply and save, as
// KT5_VYX_Batch does it for each file it is given.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchmarkSupport.h"
#include "FileJob.h"
#include "FloatingPoint.h"

namespace vyx::bench {
namespace {

void BM_BatchJob(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const std::filesystem::path source = GeneratedFile(100);
  const auto path = std::filesystem::temp_directory_path() / "vyx-bench-batch.vyx";
  std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
  const double fileBytes = static_cast<double>(std::filesystem::file_size(path));

  const LocateTexts texts{u"TAmmunitionDescriptor",
                          u"WeaponDescriptionToken            = 'WTYP_SMG'", u"]",
                          u"PorteeMaximale                    = "};
  // Doubling and halving in turn gives every run the same work and keeps the file as it was.
  FileJob jobs[2] = {{texts, ApplyAction::Multiply, {texts.searchText, u"", u"2"}},
                     {texts, ApplyAction::Multiply, {texts.searchText, u"", u"0.5"}}};
  std::size_t run = 0;
  double lines = 0;
  double peakRatio = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    const std::uint64_t before = ResidentBytes();
    const FileReport report = RunFileJob(jobs[run++ % 2], path);
    peakRatio = static_cast<double>(PeakResidentBytes() - before) / fileBytes;
    lines = static_cast<double>(report.lines.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
  state.counters["multiplied_lines"] = lines;
  state.counters["peak_memory_per_file_byte"] = peakRatio;
  std::filesystem::remove(path);
}
BENCHMARK(BM_BatchJob)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace vyx::bench
