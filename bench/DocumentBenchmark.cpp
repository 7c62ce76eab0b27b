// Load, Locate and Save of a 100 MB VYX file (about 2.5 million lines), and the memory that the
// loaded document takes.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchmarkSupport.h"
#include "BlockLocator.h"
#include "MemoryLineDocument.h"

namespace vyx::bench {
namespace {

constexpr std::uint64_t kFileMegabytes = 100;

// The texts that the window starts with.
const LocateTexts kUsualTexts{
    u"TAmmunitionDescriptor",
    u"WeaponDescriptionToken            = 'WTYP_SMG'",
    u"]",
    u"PorteeMaximale                    = ((500) * Metre)",
};

const std::filesystem::path& BenchmarkFile() {
  static const std::filesystem::path path = GeneratedFile(kFileMegabytes);
  return path;
}

void SetFileBytesProcessed(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(BenchmarkFile())));
}

void BM_LoadFromFile(benchmark::State& state) {
  const std::filesystem::path& path = BenchmarkFile();
  const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
  double peakRatio = 0;
  double lines = 0;
  for (auto _ : state) {
    MemoryLineDocument document;
    ResetPeakMemory();
    const std::uint64_t before = ResidentBytes();
    document.LoadFromFile(path);
    const std::uint64_t peak = PeakResidentBytes();
    peakRatio = static_cast<double>(peak - before) / fileBytes;
    lines = document.Count();
    state.PauseTiming();  // freeing the document is not part of a load
    document.Clear();
    state.ResumeTiming();
  }
  SetFileBytesProcessed(state);
  state.counters["lines"] = lines;
  state.counters["peak_memory_per_file_byte"] = peakRatio;
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_Locate(benchmark::State& state) {
  MemoryLineDocument document;
  document.LoadFromFile(BenchmarkFile());
  ListingSink sink;
  for (auto _ : state) {
    sink.lines.clear();
    LocateBlocks(document, kUsualTexts, sink);
  }
  SetFileBytesProcessed(state);
  state.counters["results"] = static_cast<double>(sink.lines.size());
}
BENCHMARK(BM_Locate)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// The walk over lines that hold none of the texts, as most lines of a file are: how fast the
// document's own search runs through its bytes. Outside blocks the walk is the same search for
// the start text whichever way blocks end.
void LocateWithoutAStartLine(benchmark::State& state, bool endAtBracket) {
  MemoryLineDocument document;
  document.LoadFromFile(BenchmarkFile());
  LocateTexts texts = kUsualTexts;
  texts.startBlock = u"TNoSuchDescriptor";
  texts.endAtBracket = endAtBracket;
  ListingSink sink;
  for (auto _ : state) {
    LocateBlocks(document, texts, sink);
  }
  SetFileBytesProcessed(state);
}

void BM_LocateWithoutAStartLine(benchmark::State& state) {
  LocateWithoutAStartLine(state, false);
}
BENCHMARK(BM_LocateWithoutAStartLine)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_LocateAtBracketsWithoutAStartLine(benchmark::State& state) {
  LocateWithoutAStartLine(state, true);
}
BENCHMARK(BM_LocateAtBracketsWithoutAStartLine)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

// Blocks that end at their closing bracket, on a file of the size users have, with objects that
// nest as theirs do: halving the MinMax_inf_MMG ammunition's PorteeMaximaleGRU. The bracket
// scanning runs on every line from a start line to its block's end, which here is most lines.
void BM_LocateAtBrackets(benchmark::State& state) {
  const std::filesystem::path path = GeneratedFile(5, {.nestedBrackets = true});
  MemoryLineDocument document;
  document.LoadFromFile(path);
  const LocateTexts texts{u"is TAmmunitionDescriptor", u"MinMax_inf_MMG", u"",
                          u"PorteeMaximaleGRU                 = ", true};
  ListingSink sink;
  LocateOutcome outcome;
  for (auto _ : state) {
    sink.lines.clear();
    outcome = LocateBlocks(document, texts, sink);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  state.counters["results"] = outcome.counts.found;
  state.counters["blocks"] = outcome.counts.blocks;
  if (outcome.unclosed) {
    state.SkipWithError("a block of the generated file is not closed");
  }
}
BENCHMARK(BM_LocateAtBrackets)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_SaveToFile(benchmark::State& state) {
  MemoryLineDocument document;
  document.LoadFromFile(BenchmarkFile());
  const auto target = std::filesystem::temp_directory_path() / "vyx-bench-saved.vyx";
  for (auto _ : state) {
    document.SaveToFile(target);
  }
  SetFileBytesProcessed(state);
  std::filesystem::remove(target);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace vyx::bench
