#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TGoToLineDialog;
}

namespace vyx {

// Asks for the number of a line, from 1 to the document's last.
class TGoToLineDialog : public QDialog {
  Q_OBJECT

 public:
  TGoToLineDialog(int current, int last, QWidget* parent);
  ~TGoToLineDialog() override;

  int LineNumber() const;
  void SetLineNumber(int number);
  QString LabelText() const;

 private:
  std::unique_ptr<Ui::TGoToLineDialog> ui_;
};

}  // namespace vyx
