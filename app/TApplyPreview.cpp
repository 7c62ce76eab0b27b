#include "TApplyPreview.h"

#include <algorithm>

#include "LineChangesTable.h"
#include "ui_TApplyPreview.h"

namespace vyx {

TApplyPreview::TApplyPreview(const QFont& listFont, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TApplyPreview>()), model_(this) {
  ui_->setupUi(this);
  QTableView& table = *ui_->Table;
  SetUpLineChangesTable(table, model_, listFont, ApplyPreviewModel::LineColumn);

  connect(ui_->ApplyButton, &QPushButton::clicked, this, &TApplyPreview::ApplyClicked);
  connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(&table, &QTableView::activated, this, [this](const QModelIndex& index) {
    emit LineChosen(model_.Plan().lines[static_cast<std::size_t>(index.row())].line);
  });
}

TApplyPreview::~TApplyPreview() = default;

// Wide enough for the lines at the top, which in a VYX file are as long as the ones below;
// measuring them all would cost a long plan its quick opening.
void TApplyPreview::FitLineColumns() {
  constexpr std::size_t kMeasured = 200;
  std::size_t longest = 0;
  const std::vector<PlannedLine>& lines = model_.Plan().lines;
  for (std::size_t i = 0; i < std::min(lines.size(), kMeasured); ++i) {
    const PlannedLine& entry = lines[i];
    const std::size_t now = entry.before.View().size();
    longest = std::max({longest, now, now - entry.change.removed + entry.change.inserted.size()});
  }
  vyx::FitLineColumns(*ui_->Table, {ApplyPreviewModel::NowColumn, ApplyPreviewModel::AfterColumn},
                      longest);
}

void TApplyPreview::ShowPlan(ApplyPlan plan) {
  model_.SetPlan(std::move(plan));
  FitLineColumns();
  const QString summary = QString::fromStdString(PlanSummary(model_.Plan()));
  ui_->Summary->setText(summary);
  setAccessibleDescription(summary);
  ui_->Table->scrollToTop();
  show();
  raise();
  activateWindow();
}

QString TApplyPreview::SummaryText() const {
  return ui_->Summary->text();
}

QPushButton& TApplyPreview::ApplyButton() {
  return *ui_->ApplyButton;
}

}  // namespace vyx
