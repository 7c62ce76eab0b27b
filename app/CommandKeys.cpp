#include "CommandKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace vyx {
namespace {

bool IsCommandChord(Qt::KeyboardModifiers modifiers) {
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  const bool alt = modifiers.testFlag(Qt::AltModifier);
  return control != alt;
}

}  // namespace

void KeepCommandKeysFromTyping(QWidget& widget) {
  widget.installEventFilter(new CommandKeysFilter(&widget));
}

bool CommandKeysFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) {
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->text().isEmpty() || !IsCommandChord(key->modifiers())) {
    return false;
  }
  // The same key without its text: the widget's own commands (undo, word moves, selection)
  // still answer it, and what it ignores goes on to its parents as the key would have.
  QKeyEvent withoutText(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                        key->isAutoRepeat(), key->count());
  watched->event(&withoutText);
  key->setAccepted(withoutText.isAccepted());
  return true;
}

}  // namespace vyx
