#include "TFindBar.h"

#include <QKeyEvent>

#include "CommandKeys.h"
#include "ui_TFindBar.h"

namespace vyx {

TFindBar::TFindBar(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TFindBar>()) {
  ui_->setupUi(this);
  KeepCommandKeysFromTyping(*ui_->FindText);
  connect(ui_->NextButton, &QPushButton::clicked, this, &TFindBar::NextWanted);
  connect(ui_->PreviousButton, &QPushButton::clicked, this, &TFindBar::PreviousWanted);
  connect(ui_->CloseButton, &QPushButton::clicked, this, &TFindBar::Close);
  // What was not found with one text or case may be found with another.
  connect(ui_->FindText, &QLineEdit::textChanged, this, [this] { ShowFound(true); });
  connect(ui_->MatchCase, &QCheckBox::toggled, this, [this] { ShowFound(true); });
  setFocusProxy(ui_->FindText);
}

TFindBar::~TFindBar() = default;

void TFindBar::Open(const QString& text) {
  if (!text.isEmpty()) {
    ui_->FindText->setText(text);
  }
  show();
  ui_->FindText->selectAll();
  ui_->FindText->setFocus(Qt::ShortcutFocusReason);
}

QString TFindBar::Text() const {
  return ui_->FindText->text();
}

bool TFindBar::MatchCase() const {
  return ui_->MatchCase->isChecked();
}

void TFindBar::ShowFound(bool found) {
  ui_->Status->setText(found ? QString() : QStringLiteral("not found"));
}

QString TFindBar::StatusText() const {
  return ui_->Status->text();
}

void TFindBar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        emit PreviousWanted();
      } else {
        emit NextWanted();
      }
      return;
    case Qt::Key_Escape:
      Close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TFindBar::Close() {
  hide();
  emit Closed();
}

}  // namespace vyx
