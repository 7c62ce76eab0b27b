#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "EditorLineDocument.h"
#include "FailureHandler.h"
#include "RecordingDialogs.h"
#include "ScratchFolder.h"
#include "TForm22.h"
#include "TUSynMemo.h"

// Failures show texts as text rather than as their UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vyx::testing {

// A shown window whose settings file lies in a scratch folder and whose boxes are recorded.
class WindowFixture : public ::testing::Test {
 protected:
  // Failure messages go to the recorder from before the window exists, and the destructor unhooks
  // it while `dialogs` is still alive.
  WindowFixture() { SetFailureDialogs(&dialogs); }
  ~WindowFixture() override { SetFailureDialogs(nullptr); }

  std::unique_ptr<TForm22> NewWindow() {
    auto window = std::make_unique<TForm22>(SettingsFile(), dialogs);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
  }
  TForm22& Window() {
    if (!window_) {
      window_ = NewWindow();
    }
    return *window_;
  }
  std::filesystem::path SettingsFile() const { return folder / "KT5_VYX_Editor.ini"; }

  QLineEdit* Edit(int number) {
    return Window().findChild<QLineEdit*>(QStringLiteral("LabeledEdit%1").arg(number));
  }
  QPushButton* Button(const char* name) { return Window().findChild<QPushButton*>(name); }
  QRadioButton* Radio(int number) {
    return Window().findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(number));
  }
  TUSynMemo& Memo() { return Window().Memo1(); }

  void SetPath(const std::filesystem::path& file) {
    Edit(1)->setText(QString::fromStdString(file.string()));
  }
  // The four texts that describe the blocks and the lines to find in them.
  void SetBlockTexts(const QString& start, const QString& inside, const QString& end,
                     const QString& search) {
    Edit(2)->setText(start);
    Edit(4)->setText(inside);
    Edit(3)->setText(end);
    Edit(5)->setText(search);
  }
  LineDocument& Lines() { return Window().Lines(); }

  // Locate, Apply, Save: on or off, in this order.
  std::string ButtonStates() {
    std::string states;
    for (const char* name : {"Locate", "Apply", "Save"}) {
      states += Button(name)->isEnabled() ? '1' : '0';
    }
    return states;
  }

  std::vector<std::u16string> DocumentLines() {
    std::vector<std::u16string> lines;
    for (int i = 0; i < Lines().Count(); ++i) {
      lines.push_back(Lines().Get(i));
    }
    return lines;
  }

  // Members are destroyed in reverse order, so the window goes first, while its dialogs and folder
  // still exist.
  ScratchFolder folder;
  RecordingDialogs dialogs;

 private:
  std::unique_ptr<TForm22> window_;
};

}  // namespace vyx::testing
