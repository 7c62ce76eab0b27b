#pragma once

#include <QObject>

class QWidget;

namespace vyx {

// Keeps a widget enabled exactly when another one is, however the other one gets switched.
class EnabledFollower : public QObject {
 public:
  EnabledFollower(QWidget& leader, QWidget& follower);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& leader_;
  QWidget& follower_;
};

}  // namespace vyx
