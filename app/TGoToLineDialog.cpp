#include "TGoToLineDialog.h"

#include <QPushButton>

#include "ui_TGoToLineDialog.h"

namespace vyx {

TGoToLineDialog::TGoToLineDialog(int current, int last, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TGoToLineDialog>()) {
  ui_->setupUi(this);
  last = std::max(last, 1);
  ui_->LineLabel->setText(QStringLiteral("Line number (1 - %1):").arg(last));
  ui_->LineNumber->setRange(1, last);
  ui_->LineNumber->setValue(current);
  ui_->LineNumber->selectAll();
  connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TGoToLineDialog::~TGoToLineDialog() = default;

int TGoToLineDialog::LineNumber() const {
  return ui_->LineNumber->value();
}

void TGoToLineDialog::SetLineNumber(int number) {
  ui_->LineNumber->setValue(number);
}

QString TGoToLineDialog::LabelText() const {
  return ui_->LineLabel->text();
}

}  // namespace vyx
