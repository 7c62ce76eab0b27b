#pragma once

#include <QWidget>

namespace vyx {

// The progress gauge: a bar in a black frame with the percentage written across it. It paints
// itself at once when the whole-number percentage changes or the maximum is set, because the
// long walk that moves it does not return to the event loop until it is done.
class TGauge : public QWidget {
  Q_OBJECT

 public:
  explicit TGauge(QWidget* parent = nullptr);

  int MinValue() const { return minValue_; }
  int MaxValue() const { return maxValue_; }
  int Progress() const { return progress_; }
  int PercentDone() const;

  void SetMaxValue(int maxValue);
  void SetProgress(int progress);

  static QColor BarColor() { return {0, 128, 255}; }
  static QColor TextOverBarColor() { return {255, 127, 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int minValue_ = 0;
  int maxValue_ = 0;
  int progress_ = 0;
};

}  // namespace vyx
