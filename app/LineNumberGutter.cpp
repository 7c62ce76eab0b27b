#include "LineNumberGutter.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <charconv>

#include "ScreenFont.h"
#include "TUSynMemo.h"

namespace vyx {
namespace {

constexpr int kFieldWidth = 4;
constexpr int kPadding = 4;

int DigitCount(long number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

std::string LineNumberText(long lineNumber) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, lineNumber);
  const std::string_view number(digits, static_cast<std::size_t>(result.ptr - digits));
  std::string text;
  if (number.size() < kFieldWidth) {
    text.assign(kFieldWidth - number.size(), '0');
  }
  text += number;
  return text;
}

LineNumberGutter::LineNumberGutter(TUSynMemo& memo)
    : QWidget(&memo), memo_(memo), font_(FontOfCharacterHeight("Courier New", 11, memo)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int LineNumberGutter::WidthFor(long lineCount) const {
  const int digits = std::max(kFieldWidth, DigitCount(std::max(lineCount, 1L)));
  return 2 * kPadding + digits * QFontMetrics(font_).horizontalAdvance(QLatin1Char('0'));
}

LineNumberGutter::View LineNumberGutter::CurrentView() const {
  const EditorCalls editor = memo_.Calls();
  return {editor.FirstVisibleLine(), editor.LineCount(), editor.RowHeight()};
}

void LineNumberGutter::FollowView() {
  if (CurrentView() != painted_) {
    update();
  }
}

std::vector<LineNumberGutter::Row> LineNumberGutter::VisibleRows() const {
  std::vector<Row> rows;
  const EditorCalls editor = memo_.Calls();
  const long lineCount = editor.LineCount();
  const long first = editor.FirstVisibleLine();
  const int rowHeight = editor.RowHeight();
  if (rowHeight <= 0 || first >= lineCount) {
    return rows;
  }
  // Word wrap and folding are off, so each row shows one line and all rows are equally high;
  // the editor scrolls by whole rows, so the first visible line's row is at the top. (Asking the
  // editor where that line is would lay the line out, which a very long line makes slow.)
  int top = 0;
  for (long line = first; line < lineCount && top < height(); ++line, top += rowHeight) {
    rows.push_back({line, top});
  }
  return rows;
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
  painted_ = CurrentView();
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Button));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font_);
  // On the baseline of the text beside it.
  const int baseline = QFontMetrics(memo_.TextFont()).ascent();
  const int right = width() - kPadding;
  const QFontMetrics metrics(font_);
  for (const Row& row : VisibleRows()) {
    const QString text = QString::fromLatin1(LineNumberText(row.line + 1));
    painter.drawText(right - metrics.horizontalAdvance(text), row.top + baseline, text);
  }
}

}  // namespace vyx
