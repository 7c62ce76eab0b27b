#pragma once

#include <cstddef>
#include <initializer_list>

class QAbstractItemModel;
class QFont;
class QTableView;

namespace vyx {

// Sets up a table to show a LineChangesModel: the lines in listFont, the result list's, the
// changed parts marked, fixed row heights and a number column eight digits wide. Nothing is
// measured over all rows, so a long preview opens as quickly as a short one.
void SetUpLineChangesTable(QTableView& table, QAbstractItemModel& model, const QFont& listFont,
                           int numberColumn);

// Makes the text columns wide enough for lines of about `longest` characters, within bounds.
void FitLineColumns(QTableView& table, std::initializer_list<int> columns, std::size_t longest);

}  // namespace vyx
