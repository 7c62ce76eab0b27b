#pragma once

#include <QDialog>
#include <memory>

#include "ApplyPlan.h"
#include "ApplyPreviewModel.h"

class QPushButton;

namespace Ui {
class TApplyPreview;
}

namespace vyx {

// The modeless window that shows what Apply would do, line by line, before it is done. It only
// shows a plan: applying it and finding the lines are the main window's, told by the signals.
class TApplyPreview : public QDialog {
  Q_OBJECT

 public:
  // The lines are shown in listFont, the result list's.
  TApplyPreview(const QFont& listFont, QWidget* parent);
  ~TApplyPreview() override;

  // Shows the plan in place of the one shown so far, and brings the window to the front.
  void ShowPlan(ApplyPlan plan);
  const ApplyPlan& Plan() const { return model_.Plan(); }
  const ApplyPreviewModel& Model() const { return model_; }
  QString SummaryText() const;
  QPushButton& ApplyButton();

 signals:
  void ApplyClicked();
  // The line index of a row the user double-clicked or pressed Enter on.
  void LineChosen(int lineIndex);

 private:
  void FitLineColumns();

  std::unique_ptr<Ui::TApplyPreview> ui_;
  ApplyPreviewModel model_;
};

}  // namespace vyx
