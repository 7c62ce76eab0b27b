// Throughput of the editor's Pascal tokenizer over a whole file, line by line with the state
// carried, as the editor styles a document in the background.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PascalTokenizer.h"
#include "VyxGenerator.h"

namespace vyx::bench {
namespace {

// Cuts the text at each line feed and drops one carriage return before it. The views point into
// text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  // The test includes the end position, so a text that ends in a line break yields a last empty
  // line: "a\r\nb\n" gives "a", "b" and "". An empty text gives one empty line.
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// Splitting, sizing and counting happen before the timed loop, so that only the tokenizer's pass
// over the lines is measured.
void StyleAllLines(benchmark::State& state, const std::string& text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t longest = 0;
  for (const std::string_view line : lines) {
    longest = std::max(longest, line.size());
  }
  // One buffer as long as the longest line serves them all, which keeps allocation out of the
  // timing; each call gets a span cut to its own line's length.
  std::vector<std::uint8_t> styles(longest);
  std::uint64_t lineBytes = 0;
  for (const std::string_view line : lines) {
    lineBytes += line.size();
  }
  for (auto _ : state) {
    // Every pass starts again from state 0, then hands each line's result to the next, so a
    // comment left open on one line goes on in the following one.
    PascalState lineState = 0;
    for (const std::string_view line : lines) {
      lineState = StyleLine(line, lineState, std::span(styles.data(), line.size()));
    }
    // Marks the results as used, so that the optimizer cannot drop the work that made them.
    benchmark::DoNotOptimize(lineState);
    benchmark::DoNotOptimize(styles.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lineBytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}

// A 50 MB file, about 1.25 million lines: the size the editor must handle without stalling.
void BM_StyleVyxFile(benchmark::State& state) {
  // Static, as the library may call this function several times while it settles the iteration
  // count, and the text is then generated only once.
  static const std::string text = testing::GenerateVyxText(50'000'000);
  StyleAllLines(state, text);
}
BENCHMARK(BM_StyleVyxFile)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// Dense Pascal source, where nearly every word is looked up and comments span lines.
void BM_StylePascalSource(benchmark::State& state) {
  static const std::string text = [] {
    constexpr std::string_view kUnit =
        "unit Weapons; {$R+}\n"
        "interface\n"
        "type\n"
        "  TWeapon = class(TObject)\n"
        "  private\n"
        "    FRange: Double; (* metres,\n"
        "      before any bonus *)\n"
        "  public\n"
        "    property Range: Double read FRange write FRange default 0;\n"
        "    function Damage(const Target: TTarget): Integer; virtual;\n"
        "  end;\n"
        "implementation\n"
        "function TWeapon.Damage(const Target: TTarget): Integer;\n"
        "begin\n"
        "  // armour halves it\n"
        "  if Target.Armour > 0 then Result := Round(FRange * 0.5e-1) else Result := $FF;\n"
        "  Name := 'it''s' + #13#10 + 'caf\xC3\xA9';\n"
        "  asm mov eax, 1 end;\n"
        "end;\n";
    std::string repeated;
    // Whole units are appended until the size reaches 5,000,000 bytes, so the text never stops
    // inside a unit and may run slightly over.
    while (repeated.size() < 5'000'000) {
      repeated += kUnit;
    }
    return repeated;
  }();
  StyleAllLines(state, text);
}
BENCHMARK(BM_StylePascalSource)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace vyx::bench
