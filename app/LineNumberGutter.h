#pragma once

#include <QFont>
#include <QWidget>
#include <string>
#include <vector>

namespace vyx {

class TUSynMemo;

// The number shown beside a line: at least four digits, with leading zeros (0007, 0123, 9999);
// from 10000 on, all digits.
std::string LineNumberText(long lineNumber);

// The strip left of the editor's text that shows the line numbers. It is the editor's child,
// placed beside its text area, and reads the rows from the editor each time it paints, so it
// follows every kind of scrolling as long as it is repainted (the editor sees to that).
class LineNumberGutter : public QWidget {
  Q_OBJECT

 public:
  explicit LineNumberGutter(TUSynMemo& memo);

  // One row that shows a document line: its index and the top of the row, in pixels from the
  // top of the editor's text area (and of this strip).
  struct Row {
    long line;
    int top;
    friend bool operator==(const Row&, const Row&) = default;
  };
  std::vector<Row> VisibleRows() const;

  // The width that shows the numbers of all of the document's lines.
  int WidthFor(long lineCount) const;

  // Schedules a repaint if the rows moved since the last paint.
  void FollowView();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct View {
    long firstLine = -1;
    long lineCount = -1;
    long rowHeight = -1;
    friend bool operator==(const View&, const View&) = default;
  };
  View CurrentView() const;

  TUSynMemo& memo_;
  QFont font_;
  View painted_;
};

}  // namespace vyx
