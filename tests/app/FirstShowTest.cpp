#include <QScreen>
#include <cstdlib>

#include "FirstShow.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

using FirstShow = WindowFixture;

TEST_F(FirstShow, TheWindowShowsAsTheProgramWasStartedCentredOnItsScreen) {
  struct Case {
    StartupShow how;
    Qt::WindowStates expected;
  };
  for (const Case& c : {Case{StartupShow::Normal, Qt::WindowNoState},
                        Case{StartupShow::Maximized, Qt::WindowMaximized},
                        Case{StartupShow::Minimized, Qt::WindowMinimized}}) {
    SCOPED_TRACE(static_cast<int>(c.how));
    TForm22 window(SettingsFile(), dialogs);
    ShowFirstTime(window, c.how);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowState(), c.expected);
    // Restoring a maximised or minimised window brings it back to the middle of the screen
    // (its frame, which is what is centred, may shift the inside by a few pixels).
    const QPoint offset =
        window.normalGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(std::abs(offset.x()), 5) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 5) << offset.y();
    EXPECT_EQ(window.normalGeometry().size(), QSize(1062, 728));
  }
}

}  // namespace
}  // namespace vyx::testing
