// The editor pane on a file that is one very long line: a generated VYX file with its line breaks
// made blanks. Load until the first paint, one key at the end of the line and its paint, a paint
// with nothing changed, Home; then a multiply on the line, its undo, and a save of the file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <ctime>
#include <fstream>

#include "BatchApply.h"
#include "BenchmarkSupport.h"
#include "EditorLineDocument.h"
#include "TUSynMemo.h"

namespace vyx::bench {
namespace {

using Sci = QsciScintillaBase;

std::filesystem::path OneLineFile(std::uint64_t megabytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("vyx-bench-one-line-" + std::to_string(megabytes) + "mb.vyx");
  if (!std::filesystem::exists(path)) {
    std::ifstream in(GeneratedFile(megabytes), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char& byte : bytes) {
      if (byte == '\r' || byte == '\n') {
        byte = ' ';
      }
    }
    const auto partial = path.string() + ".partial";
    std::ofstream(partial, std::ios::binary) << bytes;
    std::filesystem::rename(partial, path);
  }
  return path;
}

// Processor time rather than the clock: the figures should not depend on what else the machine
// is running.
class CpuTimer {
 public:
  CpuTimer() { restart(); }
  void restart() { start_ = std::clock(); }
  double Milliseconds() const {
    return static_cast<double>(std::clock() - start_) * 1000.0 / CLOCKS_PER_SEC;
  }

 private:
  std::clock_t start_;
};

double Milliseconds(const CpuTimer& timer) {
  return timer.Milliseconds();
}

void BM_OneLongLine(benchmark::State& state) {
  const auto megabytes = static_cast<std::uint64_t>(state.range(0));
  const std::filesystem::path file = OneLineFile(megabytes);
  TUSynMemo memo;
  memo.resize(1050, 420);  // about the window's lower half
  memo.show();
  QApplication::processEvents();

  double loadMs = 0;
  double keyMs = 0;
  double paintMs = 0;
  double homeMs = 0;
  double applyMs = 0;
  double undoMs = 0;
  double saveMs = 0;
  const auto saved = std::filesystem::temp_directory_path() / "vyx-bench-one-line-saved.vyx";
  const std::vector<int> firstLine{0};
  const ApplyTexts multiply{u"NbTirParSalves                    = ", u"", u"3"};
  for (auto _ : state) {
    CpuTimer timer;
    memo.Lines().LoadFromFile(file);
    memo.repaint();
    loadMs += Milliseconds(timer);

    memo.setFocus();
    memo.Send(Sci::SCI_DOCUMENTEND);
    memo.repaint();
    timer.restart();
    QTest::keyClick(&memo, Qt::Key_A);
    memo.repaint();
    keyMs += Milliseconds(timer);

    timer.restart();
    memo.repaint();
    paintMs += Milliseconds(timer);

    timer.restart();
    QTest::keyClick(&memo, Qt::Key_Home);
    memo.repaint();
    homeMs += Milliseconds(timer);

    timer.restart();
    if (ApplyToLines(memo.Lines(), firstLine, ApplyAction::Multiply, multiply) !=
        ApplyOutcome::Applied) {
      state.SkipWithError("the multiply was not applied");
    }
    memo.repaint();
    applyMs += Milliseconds(timer);

    timer.restart();
    memo.undo();
    memo.repaint();
    undoMs += Milliseconds(timer);

    timer.restart();
    memo.Lines().SaveToFile(saved);
    saveMs += Milliseconds(timer);
  }
  std::filesystem::remove(saved);
  const auto runs = static_cast<double>(state.iterations());
  // Processor time of the whole process, in milliseconds.
  state.counters["load_ms"] = loadMs / runs;
  state.counters["key_at_end_ms"] = keyMs / runs;
  state.counters["paint_ms"] = paintMs / runs;
  state.counters["home_key_ms"] = homeMs / runs;
  state.counters["multiply_ms"] = applyMs / runs;
  state.counters["undo_ms"] = undoMs / runs;
  state.counters["save_ms"] = saveMs / runs;
  std::string scratch;
  state.counters["line_bytes"] = static_cast<double>(memo.Lines().ReadUtf8(0, scratch).size());
  state.counters["pane_bytes"] = static_cast<double>(memo.Send(Sci::SCI_GETLENGTH));
}
BENCHMARK(BM_OneLongLine)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vyx::bench
