#pragma once

#include <QObject>

class QWidget;

namespace vyx {

// Keys held with Ctrl or with Alt are commands: a widget given to KeepCommandKeysFromTyping
// never takes the character such a key would type, whether or not a command answers it. Ctrl
// and Alt together still type, as Windows reports AltGr so, and keyboards such as the German
// one type "[", "]", "{", "}" and "@" with it.
void KeepCommandKeysFromTyping(QWidget& widget);

// The filter behind KeepCommandKeysFromTyping: it hands such a key on without its text.
class CommandKeysFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vyx
