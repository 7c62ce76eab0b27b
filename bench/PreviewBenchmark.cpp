// The preview of Apply with 30,000 listed lines: from the click on Preview to the painted window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fstream>

#include "FatalDialogs.h"
#include "TApplyPreview.h"
#include "TForm22.h"

namespace vyx::bench {
namespace {

constexpr int kBlocks = 10'000;
// The search text PorteeM stands in three lines of each generated block, PorteeMaximale,
// PorteeMinimale and PorteeMaximaleHA, so 10,000 blocks should list 30,000 lines.
constexpr int kListedPerBlock = 3;

// A loaded and located window whose result list holds kBlocks * kListedPerBlock lines.
struct PreviewBench {
  PreviewBench() : window(folder.filePath("bench.ini").toStdU16String(), dialogs) {
    const std::string file = folder.filePath("listed.vyx").toStdString();
    {
      // The inner scope closes the stream, so the whole file is written out before LoadClick reads
      // it.
      std::ofstream out(file, std::ios::binary);
      for (int block = 0; block < kBlocks; ++block) {
        out << "export Ammo_" << block << " is TAmmunitionDescriptor\r\n(\r\n"
            << "    WeaponDescriptionToken            = 'WTYP_SMG'\r\n"
            << "    PorteeMaximale                    = ((" << 100 + block % 900 << ") * Metre)\r\n"
            << "    PorteeMinimale                    = ((0) * Metre)\r\n"
            << "    PorteeMaximaleHA                  = ((" << block << ".5) * Metre)\r\n"
            << "    Tags = [ 'a' ]\r\n)\r\n";
      }
    }
    window.resize(1062, 728);
    window.show();
    Field(1)->setText(QString::fromStdString(file));
    Field(2)->setText("TAmmunitionDescriptor");
    Field(4)->setText("'WTYP_SMG'");
    Field(3)->setText("]");
    Field(5)->setText("PorteeM");
    window.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
    Field(7)->setText("0.5");
    // The fields must be filled by now, and Locate needs the loaded lines. Handling the events
    // here keeps the window's first paint out of the measured loop.
    window.LoadClick();
    window.LocateClick();
    QApplication::processEvents();
  }
  // findChild gives null for an unknown name, so n must be the number of a LabeledEdit in the
  // window.
  QLineEdit* Field(int n) {
    return window.findChild<QLineEdit*>(QStringLiteral("LabeledEdit%1").arg(n));
  }

  // The window is built from the folder's path and the dialogs, so both are declared before it and
  // outlive it.
  QTemporaryDir folder;
  FatalDialogs dialogs;
  TForm22 window;
};

void BM_PreviewClickToWindowShown(benchmark::State& state) {
  PreviewBench bench;
  for (auto _ : state) {
    bench.window.PreviewClick();
    QApplication::processEvents();
    // Hiding the preview stays out of the timing, and lets the next round show it afresh.
    state.PauseTiming();
    bench.window.ApplyPreview()->hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["entries"] = bench.window.Results().rowCount();
  if (bench.window.Results().rowCount() != kBlocks * kListedPerBlock) {
    state.SkipWithError("the result list does not hold the expected entries");
  }
}
BENCHMARK(BM_PreviewClickToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vyx::bench
