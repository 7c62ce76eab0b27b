#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFindBar;
}

namespace vyx {

// The bar over the editor in which the user types a text to find: it asks for the next or the
// previous occurrence and says when there is none. Finding it is FindInEditor's work.
class TFindBar : public QWidget {
  Q_OBJECT

 public:
  explicit TFindBar(QWidget* parent = nullptr);
  ~TFindBar() override;

  // Shows the bar with the text to find selected, the given one when it is not empty, and
  // puts the keyboard focus into it.
  void Open(const QString& text);
  QString Text() const;
  bool MatchCase() const;
  // "not found", or nothing after a text was found.
  void ShowFound(bool found);
  QString StatusText() const;

 signals:
  void NextWanted();
  void PreviousWanted();
  // The bar was closed by the user, who goes on in the editor.
  void Closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Close();

  std::unique_ptr<Ui::TFindBar> ui_;
};

}  // namespace vyx
