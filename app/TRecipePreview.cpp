#include "TRecipePreview.h"

#include <algorithm>

#include "LineChangesTable.h"
#include "ui_TRecipePreview.h"

namespace vyx {

TRecipePreview::TRecipePreview(const QFont& listFont, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TRecipePreview>()), model_(this) {
  ui_->setupUi(this);
  QTableView& table = *ui_->Table;
  SetUpLineChangesTable(table, model_, listFont, RecipePreviewModel::LineColumn);
  table.setColumnWidth(RecipePreviewModel::StepColumn,
                       table.columnWidth(RecipePreviewModel::LineColumn) * 2);

  connect(ui_->ApplyButton, &QPushButton::clicked, this, &TRecipePreview::ApplyClicked);
  connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(&table, &QTableView::activated, this,
          [this](const QModelIndex& index) { emit LineChosen(model_.EditAt(index.row()).line); });
}

TRecipePreview::~TRecipePreview() = default;

void TRecipePreview::ShowTrial(RecipeTrial trial) {
  model_.SetTrial(std::move(trial));
  // Wide enough for the lines at the top, as in the preview of Apply.
  constexpr std::size_t kMeasured = 200;
  std::size_t longest = 0;
  const std::vector<StepEdit>& edits = model_.Trial().outcome.edits;
  for (std::size_t i = 0; i < std::min(edits.size(), kMeasured); ++i) {
    longest = std::max({longest, edits[i].before.size(), edits[i].after.size()});
  }
  FitLineColumns(*ui_->Table, {RecipePreviewModel::NowColumn, RecipePreviewModel::AfterColumn},
                 longest);

  QStringList lines;
  for (const std::string& line : TrialSummary(model_.Trial())) {
    lines << QString::fromStdString(line);
  }
  if (model_.Trial().outcome.failure) {
    lines << QStringLiteral(
        "Nothing can be applied: the recipe stops at its failure, as a run "
        "over a folder would.");
  }
  const QString summary = lines.join(QLatin1Char('\n'));
  ui_->Summary->setText(summary);
  setAccessibleDescription(summary);
  ui_->ApplyButton->setEnabled(model_.Trial().CanCarryOut());
  ui_->Table->scrollToTop();
  show();
  raise();
  activateWindow();
}

QString TRecipePreview::SummaryText() const {
  return ui_->Summary->text();
}

QPushButton& TRecipePreview::ApplyButton() {
  return *ui_->ApplyButton;
}

}  // namespace vyx
