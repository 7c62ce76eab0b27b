// A ten-step recipe (bench/ten-steps.toml) over the generated 3,000-file folder of about 70 MB,
// as KT5_VYX_Batch --recipe runs it: from the first file read to the last one in place, and as
// a dry run. Each written run starts from a fresh copy of the folder, made outside the timing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "FloatingPoint.h"
#include "RecipeFile.h"
#include "RecipeRun.h"

namespace vyx::bench {
namespace {

namespace fs = std::filesystem;

void RunTenSteps(benchmark::State& state, bool dryRun) {
  const auto workers = static_cast<unsigned>(state.range(0));
  SetFloatingPointEnvironment();
  const Recipe recipe = ReadRecipeFile(fs::path(VYX_SOURCE_FOLDER) / "bench" / "ten-steps.toml");
  const fs::path work = fs::temp_directory_path() / "vyx-bench-recipe-run";
  RecipeRunOptions options;
  options.dryRun = dryRun;
  options.workers = workers;
  RecipeRunObserver quiet;
  double changed = 0;
  double peakRatio = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::copy(GeneratedFolder(), work, fs::copy_options::recursive);
    ::sync();  // the copy's own writes are not the run's
    ResetPeakMemory();
    const std::uint64_t before = ResidentBytes();
    state.ResumeTiming();
    const std::vector<fs::path> paths = {work};
    const std::vector<SelectedFile> files = SelectFiles(paths, FilePatterns(recipe, {}));
    const RecipeRunResult result = RunRecipe(recipe, files, options, quiet);
    if (result.outcome != (dryRun ? RunOutcome::DryRun : RunOutcome::Written)) {
      state.SkipWithError("the run failed");
      break;
    }
    changed = static_cast<double>(result.filesChanged);
    peakRatio = static_cast<double>(PeakResidentBytes() - before) / 1e6;
  }
  fs::remove_all(work);
  state.counters["files_changed"] = changed;
  state.counters["peak_memory_mb"] = peakRatio;
}

void BM_RecipeTenStepsOverFolder(benchmark::State& state) {
  RunTenSteps(state, false);
}
// The argument is the number of worker threads (1: the caller's own).
BENCHMARK(BM_RecipeTenStepsOverFolder)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_RecipeTenStepsDryRun(benchmark::State& state) {
  RunTenSteps(state, true);
}
BENCHMARK(BM_RecipeTenStepsDryRun)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
}  // namespace vyx::bench
