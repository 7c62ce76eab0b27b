#include "FolderReportModel.h"

#include <QColor>

namespace vyx {
namespace {

QString StepHeader(const RecipeStep& step, std::size_t index) {
  QString header = QString::number(index + 1);
  if (!step.name.empty()) {
    header += QLatin1Char(' ') + QString::fromStdU16String(step.name);
  }
  return header;
}

}  // namespace

int FolderReportModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(reports_.size());
}

int FolderReportModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FailureColumn() + 1;
}

QVariant FolderReportModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
    return {};
  }
  const FileRunReport& report = ReportAt(index.row());
  const int column = index.column();
  if (role == Qt::BackgroundRole) {
    return report.Failed() ? QVariant(QColor(255, 210, 210)) : QVariant();
  }
  if (role == Qt::TextAlignmentRole) {
    return column == FileColumn || column == FailureColumn()
               ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  const bool tip = role == Qt::ToolTipRole;
  if (role != Qt::DisplayRole && !tip) {
    return {};
  }
  if (column == FileColumn) {
    return QString::fromStdU16String((tip ? report.file.path : report.file.relative).u16string());
  }
  if (column == ChangedColumn) {
    int changed = 0;
    for (const StepCounts& counts : report.steps) {
      changed += counts.changed;
    }
    return tip ? QVariant() : QVariant(changed);
  }
  if (column == FailureColumn()) {
    if (!report.Failed()) {
      return {};
    }
    std::string where;
    if (report.failedLine >= 0) {
      where = "line " + std::to_string(report.failedLine + 1) + ": ";
    }
    if (report.failedStep && *report.failedStep < recipe_.steps.size()) {
      where += StepLabel(recipe_.steps[*report.failedStep], *report.failedStep) + ": ";
    }
    return QString::fromStdString(where + report.failure);
  }
  const auto step = static_cast<std::size_t>(column - FirstStepColumn);
  const StepCounts& counts = report.steps[step];
  if (tip) {
    return QStringLiteral("Step %1: %2 lines found, %3 changed")
        .arg(StepHeader(recipe_.steps[step], step))
        .arg(counts.found)
        .arg(counts.changed);
  }
  return QStringLiteral("%1 of %2").arg(counts.changed).arg(counts.found);
}

QVariant FolderReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (section == FileColumn) {
    return QStringLiteral("File");
  }
  if (section == ChangedColumn) {
    return role == Qt::ToolTipRole ? QStringLiteral("Lines changed in the file")
                                   : QStringLiteral("Changed");
  }
  if (section == FailureColumn()) {
    return QStringLiteral("Failure");
  }
  const auto step = static_cast<std::size_t>(section - FirstStepColumn);
  if (step >= recipe_.steps.size()) {
    return {};
  }
  return role == Qt::ToolTipRole ? QStringLiteral("Step %1: lines changed of those found")
                                       .arg(StepHeader(recipe_.steps[step], step))
                                 : StepHeader(recipe_.steps[step], step);
}

void FolderReportModel::SetReports(Recipe recipe, std::vector<FileRunReport> reports) {
  beginResetModel();
  recipe_ = std::move(recipe);
  reports_ = std::move(reports);
  endResetModel();
}

}  // namespace vyx
