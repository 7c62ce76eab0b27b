// Load of a file whose last save was cut off while it rewrote the file in place: the backup beside
// it holds the content from before that save, the file itself may be a mix of old and new.

#include <filesystem>

#include "FileErrors.h"
#include "InterruptedSave.h"
#include "WindowFixture.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

class InterruptedSaveInWindow : public WindowFixture {
 protected:
  // a.vyx as such a save leaves it: part new, part old, with the old content in its backup.
  fs::path CutOffSave() {
    const fs::path file = folder / "a.vyx";
    WriteBytes(file, "new first line\nold second line");
    WriteBytes(folder.Path() / BackupFileName(file.filename()), "old first line\nold second line");
    return file;
  }

  void LoadClicked(const fs::path& file) {
    SetPath(file);
    Button("Load")->click();
  }

  const QString question_ =
      QString::fromStdString("A save of " + FullPathName(folder / "a.vyx") +
                             " was interrupted. Restore the content it had before that save?");
};

TEST_F(InterruptedSaveInWindow, YesRestoresTheContentFromBeforeThatSaveAndLoadsIt) {
  const fs::path file = CutOffSave();
  dialogs.answerYes = true;
  LoadClicked(file);

  EXPECT_EQ(dialogs.questions, QStringList{question_});
  EXPECT_EQ(DocumentLines(), (std::vector<std::u16string>{u"old first line", u"old second line"}));
  EXPECT_EQ(ReadBytes(file), "old first line\nold second line");
  EXPECT_FALSE(FindInterruptedSave(file));
  EXPECT_EQ(Window().StatusText(), QStringLiteral("Loaded."));
  EXPECT_TRUE(dialogs.failures.isEmpty()) << dialogs.failures.join(u'\n').toStdString();
}

TEST_F(InterruptedSaveInWindow, NoLoadsTheFileAsItIsAndKeepsTheOldContentWhereItSays) {
  const fs::path file = CutOffSave();
  dialogs.answerYes = false;
  LoadClicked(file);

  EXPECT_EQ(dialogs.questions, QStringList{question_});
  EXPECT_EQ(DocumentLines(), (std::vector<std::u16string>{u"new first line", u"old second line"}));
  EXPECT_EQ(ReadBytes(file), "new first line\nold second line");
  // Nothing is removed: the old content only takes a name that no load asks about again.
  const fs::path kept = folder.Path() / KeptBackupFileName(file.filename(), 1);
  EXPECT_EQ(ReadBytes(kept), "old first line\nold second line");
  EXPECT_FALSE(FindInterruptedSave(file));
  EXPECT_EQ(dialogs.notices,
            QStringList{QString::fromStdString("The content from before the interrupted save is "
                                               "kept in " +
                                               FullPathName(kept) + ".")});

  // The next load asks nothing.
  dialogs.questions.clear();
  Button("Load")->click();
  EXPECT_TRUE(dialogs.questions.isEmpty());
}

}  // namespace
}  // namespace vyx::testing
