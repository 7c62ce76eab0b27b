#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

namespace vyx {

// The program's name, version and icon, and the licences of its code and of the libraries it
// uses. Shown for the window by its "?" button.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent);
  ~TAboutBox() override;

  // Shows the box over the window without a modal loop of its own, and brings it to the front
  // when it is shown already.
  static void ShowFor(QWidget& window);

  QString VersionText() const;
  QString LicenceText() const;

 private:
  std::unique_ptr<Ui::TAboutBox> ui_;
};

}  // namespace vyx
