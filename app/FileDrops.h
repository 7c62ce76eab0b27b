#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

namespace vyx {

// Files dragged onto a window: the window takes the drag of a local file, also over the fields
// given to Watch, which would take its link as text; a widget that takes such drops itself hands
// them over with Take. Once the drop is over, Dropped tells the first file's path, once per drop:
// whatever the window then asks must not hold up the program the file was dragged from.
class FileDrops : public QObject {
  Q_OBJECT

 public:
  explicit FileDrops(QWidget& window);

  void Watch(QWidget& field);
  void Take(const QList<QUrl>& urls);

 signals:
  void Dropped(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QString waiting_;
};

}  // namespace vyx
