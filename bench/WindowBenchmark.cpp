// The window's own steps on a generated 50 MB file, as a user meets them: from the click to the
// painted result.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <vector>

#include "BenchmarkSupport.h"
#include "EditorLineDocument.h"
#include "FatalDialogs.h"
#include "TForm22.h"
#include "TUSynMemo.h"

namespace vyx::bench {
namespace {

class SilentDialogs : public FatalDialogs {
 public:
  void ShowNotice(QWidget*, const QString&) override {}
};

// One window for all the benchmarks, with the generated file's path and texts that list lines
// with a number after the search text.
struct Bench {
  Bench() : window(settings.filePath("bench.ini").toStdU16String(), dialogs) {
    window.resize(1062, 728);
    window.show();
    QApplication::processEvents();
    UseUsualTexts();
    window.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
  }
  void UseUsualTexts() {
    Field(1)->setText(QString::fromStdString(GeneratedFile(50).string()));
    Field(2)->setText("TAmmunitionDescriptor");
    Field(4)->setText("'WTYP_SMG'");
    Field(3)->setText(")");
    Field(5)->setText("NbTirParSalves                    = ");
    Field(7)->setText("1");
  }
  QLineEdit* Field(int n) {
    return window.findChild<QLineEdit*>(QStringLiteral("LabeledEdit%1").arg(n));
  }
  // Handles what the step left pending, which includes painting what it changed.
  void PaintNow() { QApplication::processEvents(); }

  QTemporaryDir settings;
  SilentDialogs dialogs;
  TForm22 window;
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void BM_WindowLoadClickToTextShown(benchmark::State& state) {
  Bench& bench = Shared();
  for (auto _ : state) {
    bench.window.LoadClick();
    bench.PaintNow();
  }
  state.counters["lines"] = bench.window.Lines().Count();
}
BENCHMARK(BM_WindowLoadClickToTextShown)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowLocate(benchmark::State& state) {
  Bench& bench = Shared();
  if (bench.window.Lines().Count() == 0) {
    bench.window.LoadClick();
  }
  for (auto _ : state) {
    bench.window.LocateClick();
    QApplication::processEvents();
  }
  state.counters["results"] = bench.window.Results().rowCount();
}
BENCHMARK(BM_WindowLocate)->Unit(benchmark::kMillisecond)->Iterations(3);

// Multiplying by 1 keeps the lines' texts, so every round does the same work.
void BM_WindowApplyMultiply(benchmark::State& state) {
  Bench& bench = Shared();
  if (bench.window.Lines().Count() == 0) {
    bench.window.LoadClick();
  }
  bench.window.LocateClick();
  for (auto _ : state) {
    bench.window.Button1Click();
    bench.PaintNow();
  }
  state.counters["lines"] = bench.window.Results().rowCount();
}
BENCHMARK(BM_WindowApplyMultiply)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowKeyAtLastLine(benchmark::State& state) {
  Bench& bench = Shared();
  if (bench.window.Lines().Count() == 0) {
    bench.window.LoadClick();
  }
  TUSynMemo& memo = bench.window.Memo1();
  memo.GoToLine(bench.window.Lines().Count() - 1);
  memo.SendScintilla(QsciScintillaBase::SCI_LINEEND);
  bench.PaintNow();
  int key = 0;
  for (auto _ : state) {
    // A letter, then its deletion: the document stays the same size.
    if (key++ % 2 == 0) {
      QTest::keyClick(&memo, Qt::Key_A);
    } else {
      QTest::keyClick(&memo, Qt::Key_Backspace);
    }
    bench.PaintNow();
  }
}
BENCHMARK(BM_WindowKeyAtLastLine)->Unit(benchmark::kMillisecond)->Iterations(40);

// The whole job through the window as a user does it on a copy of a generated file: Load,
// Locate, multiply by 1.1, Save (with its fsync), each step up to its painted result. The same
// block texts as scripts/awk-speed.sh gives awk. Each step's time is a counter of its own.
void WindowWholeJob(benchmark::State& state, std::uint64_t megabytes) {
  Bench& bench = Shared();
  const std::filesystem::path source = GeneratedFile(megabytes);
  const std::filesystem::path copy = source.string() + ".window-job.vyx";
  bench.Field(1)->setText(QString::fromStdString(copy.string()));
  bench.Field(2)->setText("TAmmunitionDescriptor");
  bench.Field(4)->setText("WeaponDescriptionToken            = 'WTYP_SMG'");
  bench.Field(3)->setText("]");
  bench.Field(5)->setText("PorteeMaximale                    = ");
  bench.Field(7)->setText("1.1");
  bench.window.Memo1().Clear();
  bench.PaintNow();
  ResetPeakMemory();
  const std::uint64_t residentBefore = ResidentBytes();
  double steps[4] = {};
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    void (TForm22::*const handlers[4])() = {&TForm22::LoadClick, &TForm22::LocateClick,
                                            &TForm22::Button1Click, &TForm22::SaveClick};
    for (int step = 0; step < 4; ++step) {
      const auto start = Clock::now();
      (bench.window.*handlers[step])();
      bench.PaintNow();
      steps[step] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  const double rounds = static_cast<double>(state.iterations());
  const char* names[4] = {"load_ms", "locate_ms", "apply_ms", "save_ms"};
  for (int step = 0; step < 4; ++step) {
    state.counters[names[step]] = steps[step] / rounds;
  }
  state.counters["results"] = bench.window.Results().rowCount();
  const auto fileBytes = static_cast<double>(std::filesystem::file_size(source));
  state.counters["peak_rss_per_file_byte"] =
      static_cast<double>(std::max(PeakResidentBytes(), residentBefore)) / fileBytes;
  std::filesystem::remove(copy);
  bench.window.Memo1().Clear();
  bench.UseUsualTexts();
}

void BM_WindowWholeJob100MB(benchmark::State& state) {
  WindowWholeJob(state, 100);
}
BENCHMARK(BM_WindowWholeJob100MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Small files must stay as quick as they were: each step well under 50 ms.
void BM_WindowWholeJob2MB(benchmark::State& state) {
  WindowWholeJob(state, 2);
}
BENCHMARK(BM_WindowWholeJob2MB)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The size of the users' larger files.
void BM_WindowWholeJob5MB(benchmark::State& state) {
  WindowWholeJob(state, 5);
}
BENCHMARK(BM_WindowWholeJob5MB)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Notes when the window paints itself, which a long step does only through its own repaints.
class PaintTimes : public QObject {
 public:
  std::vector<double> times;  // milliseconds since the step began
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    return false;
  }
};

// A file of 1 GB, loaded once into an empty window: the time from the click to the painted text,
// the peak memory, and how long the window went without a paint while the load ran. It writes a
// 1 GB file into the temporary folder the first time, so it runs only when a filter names it
// (see RegisterWindowLoad1GB).
void BM_WindowLoad1GB(benchmark::State& state) {
  Bench& bench = Shared();
  bench.Field(1)->setText(QString::fromStdString(GeneratedFile(1000).string()));
  bench.window.Memo1().Clear();
  bench.PaintNow();
  ResetPeakMemory();
  const std::uint64_t residentBefore = ResidentBytes();
  PaintTimes paints;
  double loadMs = 0;
  for (auto _ : state) {
    bench.window.installEventFilter(&paints);
    paints.times.clear();
    paints.start = std::chrono::steady_clock::now();
    bench.window.LoadClick();
    const double handlerMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - paints.start)
            .count();
    bench.window.removeEventFilter(&paints);
    bench.PaintNow();
    loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - paints.start)
            .count();
    paints.times.push_back(handlerMs);
    double previous = 0;
    double longestGap = 0;
    double longestGapFrom = 0;
    for (double time : paints.times) {
      if (time - previous > longestGap) {
        longestGap = time - previous;
        longestGapFrom = previous;
      }
      previous = time;
    }
    paints.times.pop_back();
    state.counters["longest_without_paint_ms"] = longestGap;
    state.counters["longest_gap_from_ms"] = longestGapFrom;
    state.counters["paints"] = static_cast<double>(paints.times.size());
  }
  state.counters["load_ms"] = loadMs;
  state.counters["lines"] = bench.window.Lines().Count();
  const auto fileBytes = static_cast<double>(std::filesystem::file_size(GeneratedFile(1000)));
  state.counters["peak_rss_per_file_byte"] =
      static_cast<double>(std::max(PeakResidentBytes(), residentBefore)) / fileBytes;
  bench.window.Memo1().Clear();
  bench.UseUsualTexts();
}
}  // namespace
}  // namespace vyx::bench

namespace vyx::bench {

void RegisterWindowLoad1GB() {
  benchmark::RegisterBenchmark("BM_WindowLoad1GB", BM_WindowLoad1GB)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
}

}  // namespace vyx::bench
