// A load that takes long must keep the window alive: the gauge shows how far it has come and the
// window is repainted on the way. A clock that moves on by a set step at each look stands in for
// a slow load, so a small file shows the same course as a large one.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "EditorLineDocument.h"
#include "LoadProgressShown.h"
#include "PaneFixture.h"
#include "PiecewiseTextReader.h"
#include "ScratchFolder.h"
#include "TGauge.h"
#include "TUSynMemo.h"

namespace vyx::testing {
namespace {

// Records the gauge's state at each paint of the window.
class GaugeAtPaint : public QObject {
 public:
  explicit GaugeAtPaint(const TGauge& gauge) : gauge_(gauge) {}
  std::vector<int> progress;
  std::vector<int> maxima;
  int maximum = -1;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      progress.push_back(gauge_.Progress());
      maximum = gauge_.MaxValue();
      maxima.push_back(maximum);
    }
    return false;
  }

 private:
  const TGauge& gauge_;
};

struct LoadWindow {
  LoadWindow() {
    auto* layout = new QVBoxLayout(&window);
    gauge = new TGauge(&window);
    memo = new TUSynMemo(&window);
    layout->addWidget(gauge);
    layout->addWidget(memo);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
  }
  QWidget window;
  TGauge* gauge;
  TUSynMemo* memo;
};

// Eight pieces of the reader's size, so that each run reads eight times.
std::string LargeText() {
  const std::string line = "PorteeMaximale = ((500) * Metre)\r\n";
  std::string text;
  while (text.size() < 8 * PiecewiseTextReader::kUsualPiece) {
    text += line;
  }
  return text;
}

TEST(LoadProgress, ALongLoadMovesTheGaugeAndRepaintsAsItGoes) {
  ScratchFolder folder;
  const std::string text = LargeText();
  WriteBytes(folder / "large.vyx", text);
  LoadWindow shown;
  GaugeAtPaint paints(*shown.gauge);
  shown.window.installEventFilter(&paints);

  std::int64_t now = 0;
  {
    // Each look at the clock finds it a repaint interval further on.
    LoadProgressShown progress(shown.memo->Lines(), *shown.gauge, shown.window,
                               [&] { return now += LoadProgressShown::kRepaintEvery; });
    shown.memo->Lines().LoadFromFile(folder / "large.vyx");
  }

  EXPECT_EQ(paints.maximum, LoadProgressShown::kSteps);
  // The window stays alive from the start, before the gauge is due to show.
  ASSERT_FALSE(paints.maxima.empty());
  EXPECT_NE(paints.maxima.front(), LoadProgressShown::kSteps);
  // The window paints at each of the file's eight pieces, the gauge further on each time, the
  // last time full.
  ASSERT_GE(paints.progress.size(), 8u);
  EXPECT_TRUE(std::is_sorted(paints.progress.begin(), paints.progress.end()));
  EXPECT_LT(paints.progress.front(), LoadProgressShown::kSteps / 4);
  EXPECT_EQ(paints.progress.back(), LoadProgressShown::kSteps);
  EXPECT_EQ(shown.memo->Lines().Count(), static_cast<int>(text.size() / 34) + 1);
  // Over, nobody is told any more.
  const std::size_t painted = paints.progress.size();
  shown.memo->Lines().LoadFromFile(folder / "large.vyx");
  EXPECT_EQ(paints.progress.size(), painted);
}

TEST(LoadProgress, AQuickLoadLeavesTheGaugeAlone) {
  ScratchFolder folder;
  WriteBytes(folder / "large.vyx", LargeText());
  LoadWindow shown;
  shown.gauge->SetMaxValue(40);
  shown.gauge->SetProgress(7);
  int paints = 0;
  PaintCounter counter(paints);
  shown.window.installEventFilter(&counter);
  std::int64_t now = 0;
  {
    // Less than the time before the gauge shows, all told.
    LoadProgressShown progress(shown.memo->Lines(), *shown.gauge, shown.window,
                               [&] { return now += 1; });
    shown.memo->Lines().LoadFromFile(folder / "large.vyx");
  }
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(shown.gauge->MaxValue(), 40);
  EXPECT_EQ(shown.gauge->Progress(), 7);
}

}  // namespace
}  // namespace vyx::testing
