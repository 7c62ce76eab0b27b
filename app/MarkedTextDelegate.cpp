#include "MarkedTextDelegate.h"

#include <QApplication>
#include <QPainter>

#include "LineChangesModel.h"

namespace vyx {

void MarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QVariant mark = index.data(LineChangesModel::MarkRole);
  if (!mark.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();
  const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

  const QRect area =
      style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget).adjusted(3, 0, -3, 0);
  const qsizetype start = std::clamp<qsizetype>(mark.toPoint().x(), 0, text.size());
  const qsizetype length = std::clamp<qsizetype>(mark.toPoint().y(), 0, text.size() - start);
  const QFontMetrics metrics(item.font);
  const int markLeft = area.left() + metrics.horizontalAdvance(text.left(start));
  const int markWidth = metrics.horizontalAdvance(text.mid(start, length));

  painter->save();
  painter->setClipRect(area);
  painter->setFont(item.font);
  painter->fillRect(QRect(markLeft, area.top() + 1, markWidth, area.height() - 2),
                    QColor(255, 230, 90));
  const bool selected = (item.state & QStyle::State_Selected) != 0;
  const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
  const int baseline = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
  painter->setPen(item.palette.color(role));
  painter->drawText(area.left(), baseline, text.left(start));
  painter->drawText(markLeft + markWidth, baseline, text.mid(start + length));
  painter->setPen(Qt::black);
  painter->drawText(markLeft, baseline, text.mid(start, length));
  painter->restore();
}

}  // namespace vyx
