#pragma once

#include <QDialog>
#include <memory>

#include "RecipePreviewModel.h"
#include "RecipeTrial.h"

class QPushButton;

namespace Ui {
class TRecipePreview;
}

namespace vyx {

// The modeless window that shows what a recipe would do to the loaded document, rewrite by
// rewrite, before it is done, in the style of the preview of Apply: the counts of each step at
// the top, the expectations not met and a failure named. It only shows a trial: carrying it out
// and finding the lines are the recipe window's, told by the signals. A trial that fails cannot
// be applied, as a run stops at its failure.
class TRecipePreview : public QDialog {
  Q_OBJECT

 public:
  TRecipePreview(const QFont& listFont, QWidget* parent);
  ~TRecipePreview() override;

  // Shows the trial in place of the one shown so far, and brings the window to the front.
  void ShowTrial(RecipeTrial trial);
  const RecipeTrial& Trial() const { return model_.Trial(); }
  const RecipePreviewModel& Model() const { return model_; }
  QString SummaryText() const;
  QPushButton& ApplyButton();

 signals:
  void ApplyClicked();
  // The line index of a row the user double-clicked or pressed Enter on.
  void LineChosen(int lineIndex);

 private:
  std::unique_ptr<Ui::TRecipePreview> ui_;
  RecipePreviewModel model_;
};

}  // namespace vyx
