#pragma once

#include <QSplitter>

namespace vyx {

// A splitter whose handle is a plain bar in the window's separator colour. (A style sheet would
// do the same, but it also changes how every control below the splitter is drawn.)
class TSplitter : public QSplitter {
  Q_OBJECT

 public:
  using QSplitter::QSplitter;

  static QColor SeparatorColor() { return {0, 128, 255}; }

 protected:
  QSplitterHandle* createHandle() override;
};

}  // namespace vyx
