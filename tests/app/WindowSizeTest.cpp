// The window at any size: laid out as designed at its default size, every control whole from its
// minimum size up, the fields growing with it, splitters that stop before a control is cut, and a
// first show no larger than the screen.
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

#include "FirstShow.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

class WindowSize : public WindowFixture {
 protected:
  void ResizeTo(QSize size) {
    Window().resize(size);
    QApplication::processEvents();
  }
  QRect Place(const char* name) { return Window().findChild<QWidget*>(name)->geometry(); }

  // The window's own controls and panels, as its design names them.
  QList<QWidget*> Controls() {
    QList<QWidget*> controls;
    for (QWidget* widget : Window().findChildren<QWidget*>()) {
      const QString name = widget->objectName();
      if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && widget->isVisible() &&
          widget->parentWidget() != nullptr && widget->window() == &Window()) {
        controls << widget;
      }
    }
    return controls;
  }

  // Every control lies inside its parent, overlaps none of its siblings, and is no smaller than
  // it needs to be whole: a label as wide as its text, any control at least 1 pixel in size.
  void ExpectEveryControlWhole() {
    const QList<QWidget*> controls = Controls();
    for (QWidget* control : controls) {
      const std::string name = control->objectName().toStdString();
      const QRect place = control->geometry();
      EXPECT_TRUE(control->parentWidget()->rect().contains(place))
          << name << " at " << place.x() << "," << place.y() << " " << place.width() << "x"
          << place.height() << " outside its parent of " << control->parentWidget()->width() << "x"
          << control->parentWidget()->height();
      EXPECT_GT(place.width(), 0) << name;
      EXPECT_GT(place.height(), 0) << name;
      if (const auto* label = qobject_cast<QLabel*>(control)) {
        EXPECT_GE(place.width(), label->minimumSizeHint().width()) << name << " cut";
      }
      EXPECT_GE(place.width(), control->minimumWidth()) << name;
      for (QWidget* other : controls) {
        if (other != control && other->parentWidget() == control->parentWidget()) {
          EXPECT_FALSE(place.intersects(other->geometry()))
              << name << " overlaps " << other->objectName().toStdString();
        }
      }
    }
  }
};

TEST_F(WindowSize, AtItsDefaultSizeTheWindowIsLaidOutAsDesigned) {
  ResizeTo({1062, 728});
  // As the window was designed, with the row of "Block ends at its closing bracket" below the
  // end text: the search text, the buttons, the gauge and the editor stand 18 pixels lower.
  const std::pair<const char*, QRect> designed[] = {
      {"Panel1", {0, 0, 1062, 284}},        {"Panel2", {0, 0, 657, 284}},
      {"LabeledEdit1", {9, 20, 520, 21}},   {"SpeedButton1", {533, 18, 24, 23}},
      {"Load", {563, 17, 79, 25}},          {"GroupBox1", {4, 47, 649, 206}},
      {"LabeledEdit2", {10, 32, 249, 21}},  {"LabeledEdit4", {10, 72, 249, 21}},
      {"LabeledEdit3", {10, 115, 249, 21}}, {"CheckBox1", {10, 139, 249, 17}},
      {"LabeledEdit5", {10, 175, 249, 21}}, {"GroupBox2", {275, 16, 365, 132}},
      {"RadioButton1", {9, 35, 17, 17}},    {"LabeledEdit6", {28, 34, 327, 21}},
      {"Label1", {168, 63, 24, 13}},        {"RadioButton2", {9, 99, 17, 17}},
      {"LabeledEdit7", {28, 98, 327, 21}},  {"Locate", {275, 172, 70, 25}},
      {"Recipe", {491, 172, 70, 25}},       {"Save", {567, 172, 75, 25}},
      {"Gauge1", {4, 258, 649, 22}},        {"Panel3", {660, 0, 402, 284}},
      {"ListBox1", {4, 4, 394, 276}},       {"Panel4", {0, 287, 1062, 422}},
      {"Memo1", {4, 4, 1054, 414}},         {"StatusBar1", {0, 709, 1062, 19}},
  };

  // The list and the editor lie in layouts inside their panels' frames: a pixel further in.
  for (const auto& [name, place] : designed) {
    const QRect now = Place(name);
    const QMargins off(now.left() - place.left(), now.top() - place.top(),
                       place.right() - now.right(), place.bottom() - now.bottom());
    EXPECT_LE(std::max({std::abs(off.left()), std::abs(off.top()), std::abs(off.right()),
                        std::abs(off.bottom())}),
              std::string_view(name) == "ListBox1" || std::string_view(name) == "Memo1" ? 1 : 0)
        << name << " at " << now.x() << "," << now.y() << " " << now.width() << "x" << now.height();
  }
  ExpectEveryControlWhole();
}

TEST_F(WindowSize, EveryControlIsWholeFromTheMinimumSizeUp) {
  const QSize minimum = Window().minimumSize();
  // Room for the fields at their narrowest beside the list and above the editor, each whole;
  // well below the default size.
  EXPECT_GT(minimum.width(), 400);
  EXPECT_LT(minimum.width(), 800);
  EXPECT_GE(minimum.height(), 284 + 3 + 19 + 30);
  EXPECT_LT(minimum.height(), 728);
  for (const QSize size : {QSize(500, 350), QSize(1, 1), minimum, QSize(800, 500), QSize(1062, 728),
                           QSize(1900, 1150)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    ResizeTo(size);
    EXPECT_EQ(Window().size(), size.expandedTo(minimum));
    ExpectEveryControlWhole();
  }
  // Asked for 500 x 350, the window is as narrow as it can be; the editor has the rest.
  ResizeTo({500, 350});
  EXPECT_EQ(Window().width(), minimum.width());
  EXPECT_EQ(Place("Panel1").height(), 284);
  EXPECT_EQ(Place("Panel2").width(), Window().findChild<QWidget*>("Panel2")->minimumWidth());
}

TEST_F(WindowSize, TheFieldsGrowWithTheWindow) {
  ResizeTo({1662, 728});
  const int widerBy = 600;
  // The top row and the block texts widen by their share of what the fields' panel gained.
  const int panelGain = Place("Panel2").width() - 657;
  EXPECT_GT(panelGain, widerBy / 3);
  EXPECT_GT(Place("Panel3").width(), 402);
  EXPECT_EQ(Place("LabeledEdit1").width(), 520 + panelGain);
  EXPECT_EQ(Place("Load"), QRect(563 + panelGain, 17, 79, 25));
  for (const char* left : {"LabeledEdit2", "LabeledEdit4", "LabeledEdit3", "LabeledEdit5"}) {
    EXPECT_NEAR(Place(left).width(), 249 + panelGain / 2, 1) << left;
  }
  for (const char* right : {"LabeledEdit6", "LabeledEdit7"}) {
    EXPECT_NEAR(Place(right).width(), 327 + panelGain / 2, 1) << right;
  }
  EXPECT_EQ(Place("Save"), QRect(567 + panelGain, 172, 75, 25));
  ExpectEveryControlWhole();
}

TEST_F(WindowSize, TheSplittersStopWhereTheFieldsWouldBeCut) {
  ResizeTo({1062, 728});
  // Drags a splitter's handle by the given distance, as the mouse does.
  const auto drag = [this](const char* name, QPoint by) {
    auto* splitter = Window().findChild<QSplitter*>(name);
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + by);
    QApplication::processEvents();
  };
  const int narrowest = Window().findChild<QWidget*>("Panel2")->minimumWidth();
  ASSERT_LT(narrowest, 657);
  drag("Splitter2", {narrowest - 100 - 657, 0});  // towards a panel too narrow: it stops
  EXPECT_EQ(Place("Panel2").width(), narrowest);
  EXPECT_EQ(Place("Panel3").width(), 1062 - 3 - narrowest);
  ExpectEveryControlWhole();
  drag("Splitter2", {-narrowest + 20, 0});  // far enough: the panel collapses, as before
  EXPECT_EQ(Window().findChild<QSplitter*>("Splitter2")->sizes().constFirst(), 0);

  drag("Splitter1", {0, 200 - 284});
  EXPECT_EQ(Place("Panel1").height(), 284);
  EXPECT_EQ(Place("Panel4").height(), 422);
}

TEST_F(WindowSize, OnASmallScreenTheWindowOpensInsideItsAvailableArea) {
  QScreen* small = nullptr;
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().height() < 728) {
      small = screen;
    }
  }
  ASSERT_NE(small, nullptr) << "the test programs are set up with a small second screen";
  TForm22 window(SettingsFile(), dialogs);
  window.move(small->geometry().topLeft());
  ShowFirstTime(window, StartupShow::Normal);
  QApplication::processEvents();
  const QRect available = small->availableGeometry();
  EXPECT_TRUE(available.contains(window.frameGeometry()))
      << window.frameGeometry().y() << " " << window.frameGeometry().height();
  EXPECT_EQ(window.width(), 1062);
  EXPECT_LT(window.height(), 728);
  EXPECT_GE(window.height(), window.minimumHeight());
}

}  // namespace
}  // namespace vyx::testing
