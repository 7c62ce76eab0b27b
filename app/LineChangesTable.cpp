#include "LineChangesTable.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "MarkedTextDelegate.h"

namespace vyx {
namespace {

int CharacterWidth(const QTableView& table) {
  return QFontMetrics(table.font()).horizontalAdvance(QLatin1Char('0'));
}

}  // namespace

void SetUpLineChangesTable(QTableView& table, QAbstractItemModel& model, const QFont& listFont,
                           int numberColumn) {
  // The font before the model, so that the header takes it too.
  table.setFont(listFont);
  table.setModel(&model);
  table.setItemDelegate(new MarkedTextDelegate(&table));
  const QFontMetrics metrics(listFont);
  table.verticalHeader()->hide();
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
  table.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table.horizontalHeader()->setStretchLastSection(true);
  table.setColumnWidth(numberColumn, CharacterWidth(table) * 8);
}

void FitLineColumns(QTableView& table, std::initializer_list<int> columns, std::size_t longest) {
  constexpr std::size_t kNarrowest = 20;
  constexpr std::size_t kWidest = 100;
  const std::size_t characters = std::clamp(longest, kNarrowest, kWidest) + 2;
  for (const int column : columns) {
    table.setColumnWidth(column, CharacterWidth(table) * static_cast<int>(characters));
  }
}

}  // namespace vyx
