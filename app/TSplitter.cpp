/*
 * Gives the splitter flat, single-colour handles by overriding the factory method through which
 * QSplitter makes them.
 */
#include "TSplitter.h"

#include <QPainter>

namespace vyx {
namespace {

class SolidSplitterHandle : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), TSplitter::SeparatorColor());
  }
};

}  // namespace

QSplitterHandle* TSplitter::createHandle() {
  // The splitter becomes the handle's parent and so deletes it.
  return new SolidSplitterHandle(orientation(), this);
}

}  // namespace vyx
