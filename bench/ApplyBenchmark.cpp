// Apply in multiply mode on 100,000 listed lines of a generated file.

#include <benchmark/benchmark.h>

#include <vector>

#include "ApplyRules.h"
#include "BenchmarkSupport.h"
#include "BlockLocator.h"
#include "FloatingPoint.h"
#include "MemoryLineDocument.h"

namespace vyx::bench {
namespace {

constexpr std::size_t kListedLines = 100'000;

void BM_ApplyMultiply(benchmark::State& state) {
  SetFloatingPointEnvironment();
  MemoryLineDocument document;
  document.LoadFromFile(GeneratedFile(100));
  // The field lines of the ammunition objects: numbers, expressions, tokens. GUID lines are left
  // out: a random hexadecimal group such as 7e4990 reads as a number out of range.
  ListingSink sink;
  LocateBlocks(document, {u"TAmmunitionDescriptor", u"", u"]", u" = "}, sink);
  std::vector<int> listed;
  for (const int line : sink.lines) {
    if (listed.size() < kListedLines && document.Get(line).find(u"GUID") == std::u16string::npos) {
      listed.push_back(line);
    }
  }
  if (listed.size() < kListedLines) {
    state.SkipWithError("the generated file lists too few lines");
    return;
  }
  // A factor of 1 keeps the lines the same from one run to the next after the first.
  const ApplyTexts texts{u" = ", u"", u"1"};
  for (auto _ : state) {
    ApplyToLines(document, listed, ApplyAction::Multiply, texts);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kListedLines));
}
BENCHMARK(BM_ApplyMultiply)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace vyx::bench
