/*
 * Copies the leader's enabled state once at construction and again at each EnabledChange event,
 * which is passed on unfiltered; the follower owns this object.
 */
#include "EnabledFollower.h"

#include <QEvent>
#include <QWidget>

namespace vyx {

EnabledFollower::EnabledFollower(QWidget& leader, QWidget& follower)
    : QObject(&follower), leader_(leader), follower_(follower) {
  follower_.setEnabled(leader_.isEnabled());
  leader_.installEventFilter(this);
}

bool EnabledFollower::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &leader_ && event->type() == QEvent::EnabledChange) {
    follower_.setEnabled(leader_.isEnabled());
  }
  return false;
}

}  // namespace vyx
