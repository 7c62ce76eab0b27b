/*
 * Turns a progress value held between two bounds into a whole percentage, which sizes the bar,
 * supplies its text and decides whether new progress needs a repaint.
 */
#include "TGauge.h"

#include <QPainter>
#include <algorithm>

namespace vyx {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
  // Qt then skips clearing the background, so paintEvent has to cover every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int TGauge::PercentDone() const {
  if (maxValue_ == minValue_) {
    return 0;
  }
  // Widened before multiplying, as 30,000,000 * 100 would overflow a 32-bit int. The division
  // truncates: 199 of 200 gives 99.
  return static_cast<int>(static_cast<long long>(progress_ - minValue_) * 100 /
                          (maxValue_ - minValue_));
}

void TGauge::SetMaxValue(int maxValue) {
  maxValue_ = std::max(maxValue, minValue_);
  progress_ = std::min(progress_, maxValue_);
  repaint();
}

void TGauge::SetProgress(int progress) {
  const int before = PercentDone();
  progress_ = std::clamp(progress, minValue_, maxValue_);
  if (PercentDone() != before) {
    repaint();
  }
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect();
  painter.fillRect(frame, Qt::black);
  const QRect inner = frame.adjusted(1, 1, -1, -1);
  painter.fillRect(inner, Qt::white);
  const int percent = PercentDone();
  const QRect bar(inner.left(), inner.top(), inner.width() * percent / 100, inner.height());
  painter.fillRect(bar, BarColor());

  // The text is black over the white part and orange over the bar, as if drawn inverted.
  const QString text = QString::number(percent) + u'%';
  painter.setFont(font());
  painter.save();
  // Both passes draw the same centred text, clipped at the bar's edge, so a digit crossing it
  // changes colour there.
  painter.setClipRect(inner.adjusted(bar.width(), 0, 0, 0));
  painter.setPen(Qt::black);
  painter.drawText(inner, Qt::AlignCenter, text);
  painter.restore();
  if (!bar.isEmpty()) {
    painter.setClipRect(bar);
    painter.setPen(TextOverBarColor());
    painter.drawText(inner, Qt::AlignCenter, text);
  }
}

}  // namespace vyx
