// The editor pane and the window on a file that is one very long line: a generated VYX file with
// its line breaks made blanks. Load until the first paint, one key at the end of the line and its
// paint, a paint with nothing changed, Home; then a multiply on the line, its undo, and a save of
// the file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <fstream>

#include "ApplyRules.h"
#include "BenchmarkSupport.h"
#include "EditorLineDocument.h"
#include "FatalDialogs.h"
#include "TApplyPreview.h"
#include "TForm22.h"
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

// Adds the step's processor time, rather than the clock's, to total: the figures should not
// depend on what else the machine is running.
template <typename Step>
void AddCpuMilliseconds(double& total, Step&& step) {
  const std::clock_t start = std::clock();
  std::forward<Step>(step)();
  total += static_cast<double>(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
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
    AddCpuMilliseconds(loadMs, [&] {
      memo.Lines().LoadFromFile(file);
      memo.repaint();
    });

    memo.setFocus();
    memo.Send(Sci::SCI_DOCUMENTEND);
    memo.repaint();
    AddCpuMilliseconds(keyMs, [&] {
      QTest::keyClick(&memo, Qt::Key_A);
      memo.repaint();
    });
    AddCpuMilliseconds(paintMs, [&] { memo.repaint(); });
    AddCpuMilliseconds(homeMs, [&] {
      QTest::keyClick(&memo, Qt::Key_Home);
      memo.repaint();
    });
    AddCpuMilliseconds(applyMs, [&] {
      if (ApplyToLines(memo.Lines(), firstLine, ApplyAction::Multiply, multiply) !=
          ApplyOutcome::Applied) {
        state.SkipWithError("the multiply was not applied");
      }
      memo.repaint();
    });
    AddCpuMilliseconds(undoMs, [&] {
      memo.undo();
      memo.repaint();
    });
    AddCpuMilliseconds(saveMs, [&] { memo.Lines().SaveToFile(saved); });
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
// The one long line after a line that begins a block, so that Locate lists it.
std::filesystem::path MarkedLineFile(std::uint64_t megabytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("vyx-bench-marked-line-" + std::to_string(megabytes) + "mb.vyx");
  if (!std::filesystem::exists(path)) {
    const auto partial = path.string() + ".partial";
    {
      std::ofstream out(partial, std::ios::binary);
      out << "BlockStart\n" << std::ifstream(OneLineFile(megabytes), std::ios::binary).rdbuf();
    }
    std::filesystem::rename(partial, path);
  }
  return path;
}

// The window's buttons on that file, each until what it changed is painted: Load, Locate (the
// result list shows the line), Preview (its window shows the change), Apply and Save.
void BM_LongLineInTheWindow(benchmark::State& state) {
  const auto file = MarkedLineFile(static_cast<std::uint64_t>(state.range(0)));
  QTemporaryDir folder;
  FatalDialogs dialogs;
  TForm22 window(folder.filePath("bench.ini").toStdU16String(), dialogs);
  window.resize(1062, 728);
  window.show();
  const auto field = [&](int n) {
    return window.findChild<QLineEdit*>(QStringLiteral("LabeledEdit%1").arg(n));
  };
  const auto saved = std::filesystem::path(folder.filePath("saved.vyx").toStdU16String());
  field(2)->setText("BlockStart");
  field(4)->setText("");
  field(3)->setText(")");
  field(5)->setText("NbTirParSalves                    = ");
  window.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
  field(7)->setText("3");
  QApplication::processEvents();

  // A button's handler until what it changed is painted.
  const auto click = [&window](double& totalMs, void (TForm22::*handler)()) {
    AddCpuMilliseconds(totalMs, [&] {
      (window.*handler)();
      QApplication::processEvents();
    });
  };
  double loadMs = 0;
  double locateMs = 0;
  double previewMs = 0;
  double applyMs = 0;
  double saveMs = 0;
  for (auto _ : state) {
    std::filesystem::copy_file(file, saved, std::filesystem::copy_options::overwrite_existing);
    field(1)->setText(QString::fromStdU16String(saved.u16string()));
    click(loadMs, &TForm22::LoadClick);
    click(locateMs, &TForm22::LocateClick);
    click(previewMs, &TForm22::PreviewClick);
    window.ApplyPreview()->hide();
    QApplication::processEvents();
    click(applyMs, &TForm22::Button1Click);
    click(saveMs, &TForm22::SaveClick);
  }
  if (window.Results().rowCount() != 1 || window.StatusText() != "Saved.") {
    state.SkipWithError("the line was not listed, or not saved");
  }
  const auto runs = static_cast<double>(state.iterations());
  // Processor time of the whole process, in milliseconds.
  state.counters["load_ms"] = loadMs / runs;
  state.counters["locate_ms"] = locateMs / runs;
  state.counters["preview_ms"] = previewMs / runs;
  state.counters["apply_ms"] = applyMs / runs;
  state.counters["save_ms"] = saveMs / runs;
}
BENCHMARK(BM_LongLineInTheWindow)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_OneLongLine)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vyx::bench
