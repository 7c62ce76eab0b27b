#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QToolButton>

#include "TAboutBox.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

class AboutBoxTest : public WindowFixture {
 protected:
  QToolButton* AboutButton() { return Window().findChild<QToolButton*>("About"); }
  QList<TAboutBox*> Boxes() { return Window().findChildren<TAboutBox*>(); }
};

TEST_F(AboutBoxTest, TheQuestionMarkButtonOrF1ShowsOneBoxWithVersionAndLicences) {
  ASSERT_NE(AboutButton(), nullptr);
  EXPECT_EQ(AboutButton()->text(), "?");
  QTest::mouseClick(AboutButton(), Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1);
  TAboutBox& box = *Boxes().front();
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.windowModality(), Qt::WindowModal);
  EXPECT_EQ(box.VersionText(), "Version " VYX_PROJECT_VERSION);
  const QString licences = box.LicenceText();
  EXPECT_TRUE(licences.contains("own code is under the MIT licence"));
  EXPECT_TRUE(licences.contains(QStringLiteral("Qt %1, under the GNU Lesser General Public "
                                               "License, version 3")
                                    .arg(qVersion())));
  EXPECT_TRUE(licences.contains("QScintilla 2."));
  EXPECT_TRUE(licences.contains("toml++ 3.")) << licences.toStdString();
  EXPECT_TRUE(
      licences.contains("the editor as a whole is distributed under the GNU General "
                        "Public License, version 3"));

  box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
  EXPECT_FALSE(box.isVisible());
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  QTest::keyClick(Window().windowHandle(), Qt::Key_F1);
  // A shortcut presses the button as a click would, which takes a moment.
  EXPECT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }, 2000));
  EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(AboutBoxTest, TheButtonSitsAboveLoadAndFollowsItsRightEdge) {
  const QRect about = AboutButton()->geometry();
  const QRect load = Button("Load")->geometry();
  EXPECT_LE(about.bottom(), load.top());
  EXPECT_EQ(about.right(), load.right());
}

TEST_F(AboutBoxTest, TheProgramIconComesInEverySizeAndShowsInTheBox) {
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  }
  EXPECT_FALSE(Window().windowIcon().isNull());
  QTest::mouseClick(AboutButton(), Qt::LeftButton);
  const QPixmap shown = Boxes().front()->findChild<QLabel*>("Icon")->pixmap();
  EXPECT_EQ(shown.size(), QSize(64, 64) * shown.devicePixelRatio());
}

}  // namespace
}  // namespace vyx::testing
