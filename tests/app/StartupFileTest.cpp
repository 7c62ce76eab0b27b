// The file named on the editor's command line, loaded at start-up.

#include <QDir>
#include <QLabel>

#include "SystemReasons.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

// The full path as the system spells it.
std::string FullPath(const std::filesystem::path& path) {
  return std::filesystem::absolute(path).make_preferred().string();
}

class StartupFileTest : public WindowFixture {
 protected:
  // Until it has loaded the file or shown why it could not.
  void WaitForLoadToEnd() {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Window().StatusText().startsWith("Loaded.") || !dialogs.failures.isEmpty(); },
        5000));
  }
  // What Load in the window leaves: the status, Locate, Apply and Save, the document's lines.
  std::string State() {
    return Window().StatusText().toStdString() + " " + ButtonStates() + " " +
           std::to_string(Lines().Count());
  }
};

TEST_F(StartupFileTest, TheFileGoesIntoThePathFieldAndIsLoadedOnceTheWindowRuns) {
  const std::filesystem::path example = std::filesystem::path(VYX_EXAMPLES_DIR) / "weapons.vyx";
  Window().LoadFileAtStart(QString::fromStdString(example.string()));
  EXPECT_EQ(Edit(1)->text().toStdString(), FullPath(example));
  EXPECT_EQ(Lines().Count(), 0);  // not yet: the load waits for the event loop
  WaitForLoadToEnd();
  const std::string atStart = State();
  const std::vector<std::u16string> lines = DocumentLines();

  // As the Load button loads it.
  auto second = NewWindow();
  second->findChild<QLineEdit*>("LabeledEdit1")->setText(QString::fromStdString(example.string()));
  QTest::mouseClick(second->findChild<QPushButton*>("Load"), Qt::LeftButton);
  EXPECT_EQ(atStart,
            second->StatusText().toStdString() + " 100 " + std::to_string(second->Lines().Count()));
  EXPECT_EQ(atStart.substr(0, 8), "Loaded. ");
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(lines.front(), second->Lines().Get(0));
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(StartupFileTest, ARelativePathIsTakenFromTheCurrentFolder) {
  WriteBytes(folder / "data.vyx", "export A is T\n(\n)\n");
  const QString before = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(folder.Path().string()));
  Window().LoadFileAtStart("data.vyx");
  QDir::setCurrent(before);
  EXPECT_EQ(Edit(1)->text().toStdString(), FullPath(folder / "data.vyx"));
  WaitForLoadToEnd();
  EXPECT_EQ(State(), "Loaded. 100 4");
}

TEST_F(StartupFileTest, AFileThatCannotBeLoadedGetsLoadsMessage) {
  const std::string missing = FullPath(folder / "missing.vyx");
  Window().LoadFileAtStart(QString::fromStdString(missing));
  WaitForLoadToEnd();
  ASSERT_EQ(dialogs.failures.size(), 1);
  EXPECT_EQ(dialogs.failures[0].toStdString(),
            "Cannot open file \"" + missing + "\". " + NoSuchFileReason() + ".");
  EXPECT_EQ(Window().StatusText(), "Loading...");
  EXPECT_EQ(ButtonStates(), "000");
}

}  // namespace
}  // namespace vyx::testing
