// The editor pane on a generated 50 MB file (about 1.25 million lines), offscreen: a jump to the
// last line until its first paint, and typing with the colouring on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "BenchmarkSupport.h"
#include "EditorLineDocument.h"
#include "TUSynMemo.h"

namespace vyx::bench {
namespace {

using Sci = QsciScintillaBase;

constexpr std::uint64_t kFileMegabytes = 50;

struct Pane {
  Pane() {
    memo.resize(1050, 420);  // about the window's lower half
    memo.show();
    QApplication::processEvents();
  }
  // A fresh load: only what the first paint needed is styled.
  void Load() {
    memo.Lines().LoadFromFile(GeneratedFile(kFileMegabytes));
    memo.repaint();
  }
  long LastLine() const { return memo.Send(Sci::SCI_GETLINECOUNT) - 1; }
  long Length() const { return memo.Send(Sci::SCI_GETLENGTH); }
  long EndStyled() const { return memo.Send(Sci::SCI_GETENDSTYLED); }
  // The end of the rows in view: when the editor has styled up to here, they are coloured.
  long EndOfView() const {
    const long line =
        memo.Send(Sci::SCI_GETFIRSTVISIBLELINE) + memo.Send(Sci::SCI_LINESONSCREEN) + 1;
    return std::min(Length(), memo.Send(Sci::SCI_POSITIONFROMLINE,
                                        static_cast<unsigned long>(std::min(line, LastLine()))));
  }
  // Lets the background styling run, as an idle event loop does.
  void StyleInBackgroundUntil(long position) {
    while (EndStyled() < position) {
      QApplication::processEvents();
    }
  }

  TUSynMemo memo;
};

Pane& Shared() {
  static Pane pane;
  return pane;
}

double Milliseconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Right after a load, before the background styling has got far.
void BM_PaneJumpToLastLineAndPaint(benchmark::State& state) {
  Pane& pane = Shared();
  double colouredAfter = 0;
  for (auto _ : state) {
    pane.Load();
    QElapsedTimer timer;
    timer.start();
    pane.memo.GoToLine(static_cast<int>(pane.LastLine()));
    pane.memo.repaint();
    state.SetIterationTime(Milliseconds(timer) / 1e3);
    pane.StyleInBackgroundUntil(pane.EndOfView());
    colouredAfter += Milliseconds(timer);
  }
  state.counters["ms_until_coloured"] = colouredAfter / static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(pane.LastLine() + 1);
}
BENCHMARK(BM_PaneJumpToLastLineAndPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The background styling of the whole file, in the steps the editor takes between events.
void BM_PaneStyleWholeFileInBackground(benchmark::State& state) {
  Pane& pane = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    pane.Load();
    state.ResumeTiming();
    pane.StyleInBackgroundUntil(pane.Length());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * pane.Length());
}
BENCHMARK(BM_PaneStyleWholeFileInBackground)->Unit(benchmark::kMillisecond)->Iterations(3);

// One key, then the paint that shows it; a letter and its deletion in turn, so the text stays.
// The first key after a load is reported on its own: it pays for growing the editor's buffer.
void TypeAtLine(benchmark::State& state, bool lastLine) {
  Pane& pane = Shared();
  pane.Load();
  pane.StyleInBackgroundUntil(pane.Length());
  pane.memo.GoToLine(lastLine ? static_cast<int>(pane.LastLine()) : 0);
  pane.memo.Send(Sci::SCI_LINEEND);
  pane.memo.repaint();
  QElapsedTimer first;
  first.start();
  QTest::keyClick(&pane.memo, Qt::Key_A);
  pane.memo.repaint();
  state.counters["first_key_ms"] = Milliseconds(first);
  QTest::keyClick(&pane.memo, Qt::Key_Backspace);
  pane.memo.repaint();

  double slowest = 0;
  int key = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&pane.memo, key++ % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace);
    pane.memo.repaint();
    slowest = std::max(slowest, Milliseconds(timer));
  }
  state.counters["slowest_key_ms"] = slowest;
  // Each key restyles its own line only; the rest of the file stays styled.
  state.counters["styled_to_end"] = pane.EndStyled() == pane.Length() ? 1 : 0;
}

void BM_PaneKeyAtLastLine(benchmark::State& state) {
  TypeAtLine(state, true);
}
BENCHMARK(BM_PaneKeyAtLastLine)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_PaneKeyAtFirstLine(benchmark::State& state) {
  TypeAtLine(state, false);
}
BENCHMARK(BM_PaneKeyAtFirstLine)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace vyx::bench
