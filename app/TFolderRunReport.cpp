#include "TFolderRunReport.h"

#include <QHeaderView>
#include <algorithm>

#include "DecimalText.h"
#include "FailureText.h"
#include "PathText.h"
#include "ui_TFolderRunReport.h"

namespace vyx {
namespace {

QString StepTotalsText(const Recipe& recipe, const RecipeRunResult& result) {
  QStringList lines;
  for (std::size_t index = 0; index < recipe.steps.size() && index < result.steps.size(); ++index) {
    const StepTotals& totals = result.steps[index];
    lines << QString::fromStdString(
        StepLabel(recipe.steps[index], index) + ": " + DecimalText(totals.found) +
        " lines found, " + DecimalText(totals.changed) + " changed in " +
        DecimalText(totals.files) + (totals.files == 1 ? " file" : " files"));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

TFolderRunReport::TFolderRunReport(const QFont& listFont, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFolderRunReport>()), model_(this) {
  ui_->setupUi(this);
  QTableView& table = *ui_->Files;
  table.setModel(&model_);
  table.verticalHeader()->hide();
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.verticalHeader()->setDefaultSectionSize(QFontMetrics(table.font()).height() + 4);
  table.horizontalHeader()->setStretchLastSection(true);
  ui_->Diff->setFont(listFont);
  ui_->Failures->setStyleSheet(QStringLiteral("color: rgb(170, 0, 0)"));

  connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(&table, &QTableView::activated, this, [this](const QModelIndex& index) {
    const auto [file, line] = FileOf(index.row());
    emit FileChosen(file, line);
  });
  connect(table.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TFolderRunReport::ShowDiff);
}

TFolderRunReport::~TFolderRunReport() = default;

void TFolderRunReport::ShowOutcome(const Recipe& recipe, const RecipeRunOptions& options,
                                   BackgroundRecipeRun::Outcome outcome) {
  options_ = options;
  result_ = std::move(outcome.result);
  model_.SetReports(recipe, std::move(outcome.reports));

  ui_->Summary->setText(QString::fromStdString(AppendFullStop(OutcomeText(result_, options_))) +
                        QLatin1Char('\n') + StepTotalsText(recipe, result_));
  QStringList failures;
  for (const std::string& failure : result_.failures) {
    failures << QString::fromStdString(AppendFullStop(failure));
  }
  for (const std::filesystem::path& kept : result_.notWritten) {
    failures << QString::fromStdString(PathText(kept) + ": not written; it is as it was.");
  }
  ui_->Failures->setText(failures.join(QLatin1Char('\n')));
  ui_->Failures->setVisible(!failures.isEmpty());
  ui_->Diff->setVisible(options_.dryRun);
  ui_->Diff->clear();
  setWindowTitle(options_.dryRun ? QStringLiteral("Dry run of the recipe")
                                 : QStringLiteral("Recipe run"));
  QTableView& table = *ui_->Files;
  table.resizeColumnToContents(FolderReportModel::FileColumn);
  table.setColumnWidth(FolderReportModel::FileColumn,
                       std::min(table.columnWidth(FolderReportModel::FileColumn), 400));
  if (model_.rowCount() > 0) {
    table.selectRow(0);
  }
  show();
  raise();
  activateWindow();
}

std::pair<std::filesystem::path, int> TFolderRunReport::FileOf(int row) const {
  const FileRunReport& report = model_.ReportAt(row);
  if (report.Failed()) {
    return {report.file.path, std::max(report.failedLine, 0)};
  }
  std::filesystem::path file = report.file.path;
  if (options_.outFolder) {
    const std::filesystem::path target = *options_.outFolder / report.file.relative;
    if (std::find(result_.written.begin(), result_.written.end(), target) !=
        result_.written.end()) {
      file = target;
    }
  }
  return {file, std::max(report.firstChangedLine, 0)};
}

void TFolderRunReport::ShowDiff() {
  const QModelIndex current = ui_->Files->currentIndex();
  ui_->Diff->setPlainText(
      current.isValid() ? QString::fromStdString(model_.ReportAt(current.row()).diff) : QString());
}

QString TFolderRunReport::SummaryText() const {
  return ui_->Summary->text();
}

QString TFolderRunReport::FailuresText() const {
  return ui_->Failures->text();
}

QString TFolderRunReport::DiffText() const {
  return ui_->Diff->toPlainText();
}

QTableView& TFolderRunReport::Table() {
  return *ui_->Files;
}

}  // namespace vyx
