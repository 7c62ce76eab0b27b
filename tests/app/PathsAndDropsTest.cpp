// Paths as Windows and other programs hand them over: in quotes, as file: URLs, or dropped on
// the window.
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "WindowFixture.h"

namespace vyx::testing {
namespace {

class PathsAndDrops : public WindowFixture {
 protected:
  std::filesystem::path DataFile() const { return folder / "My Mods" / "Ammunition.vyx"; }
  void WriteDataFile(const std::string& text) {
    std::filesystem::create_directories(DataFile().parent_path());
    WriteBytes(DataFile(), text);
  }
  QString NativePath() const { return QString::fromStdString(DataFile().string()); }
  QUrl Url() const { return QUrl::fromLocalFile(QString::fromStdString(DataFile().string())); }

  // A drag of the file's link onto the widget, as a file manager sends it; whether one took it.
  bool DragOnto(QWidget* widget) {
    QMimeData data;
    data.setUrls({Url()});
    data.setText(Url().toString());  // file managers offer the link as text as well
    QDragEnterEvent enter(widget->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &enter);
    return enter.isAccepted();
  }
  // The drag, then the drop, which goes where the drag was taken.
  void DropOnto(QWidget* widget) {
    ASSERT_TRUE(DragOnto(widget));
    QMimeData data;
    data.setUrls({Url()});
    data.setText(Url().toString());
    QDropEvent drop(QPointF(widget->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &drop);
    QApplication::processEvents();  // the file is taken in once the drop is over
  }
};

TEST_F(PathsAndDrops, AQuotedPathOrAFileUrlLoadsAndTheFieldShowsThePath) {
  WriteDataFile("export A is TAmmunitionDescriptor");
  for (const QString& typed : {"\"" + NativePath() + "\"", Url().toString(),
                               "\"" + Url().toString(QUrl::FullyEncoded) + "\""}) {
    SCOPED_TRACE(typed.toStdString());
    Window().Memo1().Clear();
    Edit(1)->setText(typed);
    QTest::mouseClick(Button("Load"), Qt::LeftButton);
    EXPECT_EQ(Window().StatusText(), "Loaded.");
    EXPECT_EQ(Edit(1)->text(), NativePath());
    EXPECT_EQ(DocumentLines(), std::vector<std::u16string>{u"export A is TAmmunitionDescriptor"});
  }
  // A quoted path that names nothing fails naming the path without its quotes.
  Edit(1)->setText("\"" + NativePath() + ".missing\"");
  QTest::mouseClick(Button("Load"), Qt::LeftButton);
  ASSERT_EQ(dialogs.failures.size(), 1);
  EXPECT_TRUE(dialogs.failures[0].startsWith("Cannot open file \"" + NativePath() + ".missing\""))
      << dialogs.failures[0].toStdString();
}

TEST_F(PathsAndDrops, AFileDroppedOnTheWindowOrTheEditorIsLoaded) {
  WriteDataFile("dropped");
  Edit(1)->setText("elsewhere.vyx");
  DropOnto(&Window());
  EXPECT_EQ(Edit(1)->text(), NativePath());
  EXPECT_EQ(Window().StatusText(), "Loaded.");
  EXPECT_EQ(DocumentLines(), std::vector<std::u16string>{u"dropped"});

  // On the editor the link is not typed into the document: the file is loaded.
  WriteDataFile("dropped again");
  DropOnto(Memo().viewport());
  EXPECT_EQ(DocumentLines(), std::vector<std::u16string>{u"dropped again"});
  EXPECT_TRUE(
      dialogs.questions.isEmpty());  // typed into the document, the link would be asked about

  // A field lets the window take it rather than taking the link as text.
  EXPECT_TRUE(DragOnto(Edit(5)));
  EXPECT_EQ(Edit(5)->text(), "PorteeMaximale" + QString(20, ' ') + "= ((500) * Metre)");
  EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(PathsAndDrops, ADropOverChangesNotSavedAsksFirst) {
  WriteDataFile("first");
  DropOnto(&Window());
  Memo().setFocus();
  QTest::keyClicks(&Memo(), "typed ");
  WriteDataFile("second");

  dialogs.saveChoice = SaveChoice::Cancel;
  Edit(1)->setText("kept.vyx");
  DropOnto(&Window());
  EXPECT_EQ(dialogs.questions, QStringList{"Save changes to Ammunition.vyx?"});
  EXPECT_EQ(Edit(1)->text(), "kept.vyx");
  EXPECT_EQ(DocumentLines(), std::vector<std::u16string>{u"typed first"});

  dialogs.saveChoice = SaveChoice::DontSave;
  DropOnto(&Window());
  EXPECT_EQ(DocumentLines(), std::vector<std::u16string>{u"second"});
  EXPECT_EQ(ReadBytes(DataFile()), "second");
}

}  // namespace
}  // namespace vyx::testing
