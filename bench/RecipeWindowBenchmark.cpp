// The recipe window with the ten-step recipe (bench/ten-steps.toml): "Run on this file" on a
// 5 MB file, from the click to the painted preview; and "Run on a folder..." over the generated
// 3,000-file folder of about 70 MB, from the click to the report shown, with the progress
// window's longest gap between two paints and the event loop's longest delay while it runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "BenchmarkSupport.h"
#include "FatalDialogs.h"
#include "RecipeSettings.h"
#include "TFolderRunProgress.h"
#include "TFolderRunReport.h"
#include "TForm22.h"
#include "TRecipePreview.h"
#include "TRecipeWindow.h"

namespace vyx::bench {
namespace {

namespace fs = std::filesystem;

// The main window and its recipe window, which opens the ten-step recipe as the last one used.
struct RecipeWindowBench {
  RecipeWindowBench() : window(Settings(folder), dialogs) {
    window.resize(1062, 728);
    window.show();
    window.RecipeClick();
    QApplication::processEvents();
  }
  static fs::path Settings(const QTemporaryDir& folder) {
    const fs::path settings = folder.filePath("bench.ini").toStdU16String();
    RecipeSettings recipe;
    recipe.RecipeFile = (fs::path(VYX_SOURCE_FOLDER) / "bench" / "ten-steps.toml").u16string();
    WriteRecipeSettings(settings, recipe);
    return settings;
  }
  TRecipeWindow& Recipe() { return *window.RecipeWindow(); }

  QTemporaryDir folder;
  FatalDialogs dialogs;
  TForm22 window;
};

void BM_RecipeWindowPreviewTenSteps5MB(benchmark::State& state) {
  RecipeWindowBench bench;
  const fs::path file = GeneratedFile(5);
  bench.window.findChild<QLineEdit*>("LabeledEdit1")
      ->setText(QString::fromStdU16String(file.u16string()));
  bench.window.LoadClick();
  QApplication::processEvents();
  if (bench.Recipe().Model().rowCount() != 10) {
    state.SkipWithError("the ten-step recipe did not open");
    return;
  }
  for (auto _ : state) {
    bench.Recipe().RunOnFileClick();
    QApplication::processEvents();
    state.PauseTiming();
    bench.Recipe().Preview()->hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rewrites"] = static_cast<double>(bench.Recipe().Preview()->Model().rowCount());
  state.counters["file_mb"] = static_cast<double>(fs::file_size(file)) / 1e6;
}
BENCHMARK(BM_RecipeWindowPreviewTenSteps5MB)->Unit(benchmark::kMillisecond)->Iterations(10);

// Notes the moments the progress window, or anything in it, paints.
class PaintClock : public QObject {
 public:
  explicit PaintClock(const QWidget& watched) : watched_(watched) { clock_.start(); }
  qint64 LongestGapMs() const { return longest_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object->isWidgetType() &&
        (object == &watched_ || watched_.isAncestorOf(static_cast<QWidget*>(object)))) {
      const qint64 now = clock_.elapsed();
      if (last_ >= 0) {
        longest_ = std::max(longest_, now - last_);
      }
      last_ = now;
    }
    return false;
  }

 private:
  const QWidget& watched_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  qint64 longest_ = 0;
};

void BM_RecipeWindowFolderRun(benchmark::State& state) {
  RecipeWindowBench bench;
  const fs::path work = fs::temp_directory_path() / "vyx-bench-recipe-window";
  bench.dialogs.folder = QString::fromStdU16String(work.u16string());
  qint64 longestGap = 0;
  qint64 longestDelay = 0;
  double changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::copy(GeneratedFolder(), work, fs::copy_options::recursive);
    ::sync();  // the copy's own writes are not the run's
    state.ResumeTiming();

    bench.Recipe().RunOnFolderClick();
    PaintClock paints(*bench.Recipe().Progress());
    QApplication::instance()->installEventFilter(&paints);
    // How late the event loop gets to a timer due every 10 ms.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 delay = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { delay = std::max(delay, sinceTick.restart() - 10); });
    ticks.start(10);
    // Waits for events as the program's own loop does: the window's thread stays free.
    while (bench.Recipe().Running()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    ticks.stop();
    QApplication::instance()->removeEventFilter(&paints);

    state.PauseTiming();
    longestGap = std::max(longestGap, paints.LongestGapMs());
    longestDelay = std::max(longestDelay, delay);
    TFolderRunReport* report = bench.Recipe().Report();
    if (report == nullptr ||
        !report->SummaryText().contains(QStringLiteral("changed and written"))) {
      state.SkipWithError("the run did not write its files");
      break;
    }
    changed = report->Model().rowCount();
    report->hide();
    state.ResumeTiming();
  }
  fs::remove_all(work);
  state.counters["files_changed"] = changed;
  state.counters["longest_repaint_gap_ms"] = static_cast<double>(longestGap);
  state.counters["longest_event_delay_ms"] = static_cast<double>(longestDelay);
}
// One run per repetition (--benchmark_repetitions=5), so that scripts/recipe-speed.sh can take
// turns with the batch tool.
BENCHMARK(BM_RecipeWindowFolderRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vyx::bench
