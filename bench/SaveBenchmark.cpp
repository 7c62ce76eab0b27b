// Saving over a hard-linked 100 MB file (rewritten in place, with a backup copy), and the
// editor's close writing its seven settings keys into a large (20 MB) settings file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchmarkSupport.h"
#include "FieldTexts.h"
#include "IniFile.h"
#include "MemoryLineDocument.h"
#include "SettingsFile.h"

namespace vyx::bench {
namespace {

namespace fs = std::filesystem;

void BM_SaveToHardLinkedFile(benchmark::State& state) {
  MemoryLineDocument document;
  document.LoadFromFile(GeneratedFile(100));
  const fs::path target = fs::temp_directory_path() / "vyx-bench-linked.vyx";
  const fs::path link = fs::temp_directory_path() / "vyx-bench-linked-2.vyx";
  fs::remove(target);
  fs::remove(link);
  document.SaveToFile(target);
  fs::create_hard_link(target, link);
  for (auto _ : state) {
    document.SaveToFile(target);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(target)));
  fs::remove(target);
  fs::remove(link);
}
BENCHMARK(BM_SaveToHardLinkedFile)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// A settings file that other tools filled with a large section of their own.
fs::path LargeSettingsFile(std::int64_t megabytes) {
  const fs::path file = fs::temp_directory_path() / "vyx-bench-settings.ini";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "[Other]\r\n";
  const std::string line = "Key=" + std::string(90, 'v') + "\r\n";
  for (std::int64_t i = 0; i < megabytes * 1024 * 1024 / 96; ++i) {
    out << line;
  }
  return file;
}

void BM_WriteSettingsIntoLargeFile(benchmark::State& state) {
  const fs::path file = LargeSettingsFile(state.range(0));
  const FieldTexts texts;
  for (auto _ : state) {
    WriteSettings(file, texts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(file)));
  fs::remove(file);
}
BENCHMARK(BM_WriteSettingsIntoLargeFile)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

// The same seven keys written one at a time, each a full read and write of the file: what a
// close cost before the keys went in one pass.
void BM_WriteSettingsKeyByKey(benchmark::State& state) {
  const fs::path file = LargeSettingsFile(state.range(0));
  const FieldTexts texts;
  for (auto _ : state) {
    TIniFile settings(file);
    settings.WriteString(kSettingsSection, u"FilePath", texts.FilePath);
    settings.WriteString(kSettingsSection, u"StartBlock", texts.StartBlock);
    settings.WriteString(kSettingsSection, u"EndBlock", texts.EndBlock);
    settings.WriteString(kSettingsSection, u"SearchBlock", texts.SearchBlock);
    settings.WriteString(kSettingsSection, u"SearchText", texts.SearchText);
    settings.WriteString(kSettingsSection, u"ReplaceText", texts.ReplaceText);
    settings.WriteString(kSettingsSection, u"MultiplyVal", texts.MultiplyVal);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(file)));
  fs::remove(file);
}
BENCHMARK(BM_WriteSettingsKeyByKey)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace
}  // namespace vyx::bench
