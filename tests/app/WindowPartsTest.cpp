#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <optional>
#include <vector>

#include "ApplicationTitle.h"
#include "FirstShow.h"
#include "RepaintClock.h"
#include "SingleLineText.h"
#include "TGauge.h"
#include "TypedPath.h"

namespace vyx::testing {
namespace {

TEST(ApplicationTitle, IsTheFileNameCutAtTheFirstPointWithTheRestInLowerCase) {
  const std::pair<QString, QString> cases[] = {
      {"/opt/kt5/KT5_VYX_Editor", "Kt5_vyx_editor"},
      {"C:\\Tools\\KT5_VYX_Editor.exe", "Kt5_vyx_editor"},
      {"C:\\Tools.v2\\My.Tool.exe", "My"},
      {"editor", "editor"},
      {"", ""},
  };
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(ApplicationTitle(path), title) << path.toStdString();
  }
}

TEST(SingleLineText, KeepsWhatStandsBeforeTheInsertedLineBreak) {
  struct Case {
    QString previous;
    QString proposed;
    QString kept;
  };
  const Case cases[] = {
      {"abcdef", "abcX\r\nYdef", "abcXdef"},  // pasted in the middle
      {"", "first\nsecond", "first"},
      {"ab", "ab\rcd", "ab"},
      {"abc", "\nabc", "abc"},  // a break inserted in front
      {"same", "same", "same"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithSingleLineInsertion(c.previous, c.proposed), c.kept) << c.proposed.toStdString();
  }
  EXPECT_EQ(FirstLineOf("one\r\ntwo"), "one");
  EXPECT_EQ(FirstLineOf("one"), "one");
}

TEST(FirstPlace, FitsTheWindowAndItsFrameIntoTheAvailableAreaWithTheTitleBarInside) {
  const QMargins frame(8, 31, 8, 8);
  struct Case {
    QSize wanted;
    QSize minimum;
    QRect available;
    WindowPlace place;
  };
  const Case cases[] = {
      // Room enough: the wanted size, the frame centred.
      {{1062, 728}, {643, 368}, {0, 0, 1920, 1040}, {{421, 136}, {1062, 728}}},
      // A screen 1000 pixels high at 150 %, with a task bar: as high as the area holds.
      {{1062, 728}, {643, 368}, {0, 0, 1066, 640}, {{0, 0}, {1050, 601}}},
      // A second screen to the left of the first.
      {{1062, 728}, {643, 368}, {-1280, 0, 1280, 984}, {{-1179, 108}, {1062, 728}}},
      // Smaller than the minimum: the minimum, from the area's top left corner on.
      {{1062, 728}, {643, 368}, {100, 50, 600, 300}, {{100, 50}, {643, 368}}},
  };
  for (const Case& c : cases) {
    const WindowPlace place = FirstPlace(c.wanted, c.minimum, c.available, frame);
    EXPECT_EQ(place.size, c.place.size) << c.available.width() << "x" << c.available.height();
    EXPECT_EQ(place.framePosition, c.place.framePosition) << c.available.width();
  }
}

TEST(TypedPath, TakesOffOnePairOfQuotesAndReadsAFileUrl) {
#ifdef Q_OS_WIN
  const QString driveUrlPath = "C:\\Mods\\Munitions \u00e9.vyx";
#else
  const QString driveUrlPath = "/C:/Mods/Munitions \u00e9.vyx";  // a Windows URL read here
#endif
  const std::pair<QString, QString> cases[] = {
      {"\"C:\\Data\\Ammunition.vyx\"", "C:\\Data\\Ammunition.vyx"},  // "Copy as path"
      {"C:\\Data\\Ammunition.vyx", "C:\\Data\\Ammunition.vyx"},
      {"\"\"a.vyx\"\"", "\"a.vyx\""},  // one pair only
      {"\"a.vyx", "\"a.vyx"},          // no pair: as typed
      {"\"", "\""},
      {"\"\"", ""},
      {"file:///C:/Mods/Munitions%20%C3%A9.vyx", driveUrlPath},
      {"\"FILE:///C:/Mods/Munitions%20%C3%A9.vyx\"", driveUrlPath},
      {"file:///home/modder/a%25b.vyx", QDir::toNativeSeparators("/home/modder/a%b.vyx")},
      {"file://server/share/a.vyx", QDir::toNativeSeparators("//server/share/a.vyx")},
      {"https://example.com/a.vyx", "https://example.com/a.vyx"},  // no file: left to fail
      {"C:\\100%25.vyx", "C:\\100%25.vyx"},                        // escapes only in a URL
      {" a.vyx ", " a.vyx "},                                      // blanks are part of a name
  };
  for (const auto& [typed, path] : cases) {
    EXPECT_EQ(PathOfTypedText(typed), path) << typed.toStdString();
  }
  EXPECT_EQ(FirstLocalFile({QUrl("https://example.com/a.vyx"), QUrl("file:///tmp/b%20c.vyx"),
                            QUrl("file:///tmp/d.vyx")}),
            QDir::toNativeSeparators("/tmp/b c.vyx"));
  EXPECT_EQ(FirstLocalFile({QUrl("https://example.com/a.vyx")}), "");
  EXPECT_EQ(FirstLocalFile({}), "");
}

TEST(RepaintClock, IsDueOncePerTickChange) {
  std::vector<std::uint32_t> ticks = {100, 100, 100, 101, 101, 101, 102};
  std::size_t next = 0;
  RepaintClock clock([&] { return ticks[next++]; });  // reads 100 at the start
  std::string due;
  while (next < ticks.size()) {
    due += clock.Due() ? '1' : '0';
  }
  EXPECT_EQ(due, "001001");
}

}  // namespace
}  // namespace vyx::testing

namespace vyx::testing {
namespace {

// The gauge, 100 inner pixels wide so that the bar's width is the percentage.
QImage GaugeAt(int progress) {
  TGauge gauge;
  gauge.resize(102, 22);
  gauge.SetMaxValue(1000);
  gauge.SetProgress(progress);
  return gauge.grab().toImage();
}

// Pixels inside the frame that the test accepts; the text's edges are smoothed, so text pixels
// are told by their hue rather than by one exact colour.
template <typename Accept>
int CountInnerPixels(const QImage& image, Accept accept) {
  int count = 0;
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = 1; x < image.width() - 1; ++x) {
      count += accept(image.pixelColor(x, y)) ? 1 : 0;
    }
  }
  return count;
}

bool IsDark(QColor colour) {
  return std::max({colour.red(), colour.green(), colour.blue()}) < 96;
}
bool IsOrange(QColor colour) {
  return colour == TGauge::TextOverBarColor();
}

TEST(Gauge, PaintsItsFrameBarAndInvertedPercentage) {
  const QColor bar = TGauge::BarColor();
  struct Case {
    int progress;
    int barPixels;                   // of the inner width
    bool blackText;                  // some of the centred text stands over the white part
    std::optional<bool> orangeText;  // some of it stands over the bar; at 42 % that depends on
                                     // how wide the font draws "42%"
  };
  for (const Case c : {Case{0, 0, true, false}, Case{429, 42, true, std::nullopt},
                       Case{500, 50, true, true}, Case{1000, 100, false, true}}) {
    const QImage image = GaugeAt(c.progress);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(101, 21), QColor(Qt::black));
    // The top inner row lies above the text: bar, then white.
    for (int x = 1; x <= 100; ++x) {
      EXPECT_EQ(image.pixelColor(x, 1), x <= c.barPixels ? bar : QColor(Qt::white))
          << c.progress << " at x " << x;
    }
    EXPECT_EQ(CountInnerPixels(image, IsDark) > 0, c.blackText) << c.progress;
    if (c.orangeText) {
      EXPECT_EQ(CountInnerPixels(image, IsOrange) > 0, *c.orangeText) << c.progress;
    }
  }
}

TEST(Gauge, KeepsItsPositionWithinTheRange) {
  TGauge gauge;
  gauge.SetMaxValue(10);
  gauge.SetProgress(42);
  EXPECT_EQ(gauge.Progress(), 10);
  EXPECT_EQ(gauge.PercentDone(), 100);
  gauge.SetMaxValue(4);  // a maximum below the position lowers the position
  EXPECT_EQ(gauge.Progress(), 4);
  gauge.SetProgress(-1);
  EXPECT_EQ(gauge.Progress(), 0);
  gauge.SetMaxValue(0);
  EXPECT_EQ(gauge.PercentDone(), 0);
}

}  // namespace
}  // namespace vyx::testing
