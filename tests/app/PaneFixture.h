#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "EditorLineDocument.h"
#include "LineDocument.h"
#include "TUSynMemo.h"

namespace vyx::testing {

// Counts the paint events of the widgets it is installed on.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(int& count) : count_(count) {}
  bool eventFilter(QObject*, QEvent* event) override {
    count_ += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }

 private:
  int& count_;
};

// The pane on its own, shown at a fixed size between two edits, as it sits in the window's tab
// order.
class PaneFixture : public ::testing::Test {
 protected:
  PaneFixture() {
    auto* layout = new QVBoxLayout(&window);
    before = new QLineEdit(&window);
    memo = new TUSynMemo(&window);
    after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(memo);
    layout->addWidget(after);
    memo->setFixedSize(600, 300);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void SetLines(const std::vector<std::u16string>& lines) {
    LineDocument& document = memo->Lines();
    UpdateBracket batch(document);
    document.Clear();
    for (const std::u16string& line : lines) {
      document.Put(document.Count(), line);
    }
  }

  // The buffer's bytes, lines joined with LF.
  std::string Text() const {
    const long length = memo->Send(QsciScintillaBase::SCI_GETLENGTH);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    memo->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, 0L, length, text.data());
    text.resize(static_cast<std::size_t>(length));
    return text;
  }
  // Loads the lines of a UTF-8 text with LF line breaks, as the program loads a file.
  void SetText(std::string_view utf8) {
    std::vector<std::u16string> lines;
    for (const QString& line :
         QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).split(u'\n')) {
      lines.push_back(line.toStdU16String());
    }
    SetLines(lines);
  }

  long LineStart(long line) const {
    return memo->Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  }
  long FirstVisibleLine() const { return memo->Send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE); }
  long LinesOnScreen() const { return memo->Send(QsciScintillaBase::SCI_LINESONSCREEN); }

  // Paints the text area now, as the event loop would once the current handler returns.
  void PaintNow() {
    memo->viewport()->repaint();
    QApplication::processEvents();
  }

  QWidget window;
  QLineEdit* before;
  TUSynMemo* memo;
  QLineEdit* after;
};

}  // namespace vyx::testing
