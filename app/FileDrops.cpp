#include "FileDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "TypedPath.h"

namespace vyx {

FileDrops::FileDrops(QWidget& window) : QObject(&window), window_(window) {
  window_.setAcceptDrops(true);
  window_.installEventFilter(this);
}

void FileDrops::Watch(QWidget& field) {
  field.installEventFilter(this);
}

void FileDrops::Take(const QList<QUrl>& urls) {
  const QString path = FirstLocalFile(urls);
  if (path.isEmpty() || !waiting_.isEmpty()) {
    return;  // nothing to load, or a file of the same drop waits already
  }
  waiting_ = path;
  QMetaObject::invokeMethod(
      this, [this] { emit Dropped(std::exchange(waiting_, QString())); }, Qt::QueuedConnection);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
  const bool atWindow = watched == &window_;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (FirstLocalFile(drag->mimeData()->urls()).isEmpty()) {
        return false;
      }
      if (!atWindow) {
        drag->ignore();  // on to the window
        return true;
      }
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop:
      if (atWindow) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const QList<QUrl> urls = drop->mimeData()->urls(); !FirstLocalFile(urls).isEmpty()) {
          drop->acceptProposedAction();
          Take(urls);
          return true;
        }
      }
      return false;
    default:
      return false;
  }
}

}  // namespace vyx
