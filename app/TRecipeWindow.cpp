#include "TRecipeWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableView>

#include "FailureHandler.h"
#include "PathText.h"
#include "RecipeFile.h"
#include "RecipeFileWriter.h"
#include "RecipeHost.h"
#include "RecipeStepDelegate.h"
#include "RecipeTrial.h"
#include "SingleLineText.h"
#include "TFolderRunProgress.h"
#include "TFolderRunReport.h"
#include "TRecipePreview.h"
#include "UserDialogs.h"
#include "ui_TRecipeWindow.h"

namespace vyx {
namespace {

QString ToQString(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

std::filesystem::path ToPath(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

// A step of the main window's texts and its end rule, with the action given.
RecipeStep StepFromFields(const FieldTexts& fields, StepAction action) {
  RecipeStep step;
  step.start = fields.StartBlock;
  step.inside = fields.SearchBlock;
  step.endAtBracket = fields.EndAtBracket;
  if (!fields.EndAtBracket) {
    step.end = fields.EndBlock;
  }
  step.search = fields.SearchText;
  step.action = action;
  step.actionText = action == StepAction::Replace ? fields.ReplaceText : fields.MultiplyVal;
  return step;
}

// How often the window looks at a run over a folder: the progress window then repaints within
// the tenth of a second a user takes for a still picture.
constexpr std::chrono::milliseconds kRunWatch{50};

}  // namespace

TRecipeWindow::TRecipeWindow(RecipeHost& host, UserDialogs& dialogs,
                             std::filesystem::path settingsFile, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TRecipeWindow>()),
      host_(host),
      dialogs_(dialogs),
      settingsFile_(std::move(settingsFile)),
      model_(this) {
  ui_->setupUi(this);
  QTableView& table = *ui_->Steps;
  table.setModel(&model_);
  table.setItemDelegate(new RecipeStepDelegate(&table));
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 8);
  table.horizontalHeader()->setStretchLastSection(true);
  constexpr std::pair<int, int> kWidths[] = {
      {RecipeStepsModel::NameColumn, 110},   {RecipeStepsModel::StartColumn, 170},
      {RecipeStepsModel::InsideColumn, 150}, {RecipeStepsModel::EndColumn, 110},
      {RecipeStepsModel::SearchColumn, 200}, {RecipeStepsModel::ActionColumn, 75},
      {RecipeStepsModel::TextColumn, 110}};
  for (const auto& [column, width] : kWidths) {
    table.setColumnWidth(column, width);
  }
  ui_->OutFolder->setValidator(new SingleLineValidator(ui_->OutFolder));

  // Ctrl+Z and Ctrl+Y anywhere in the window but in a cell being edited, which has its own.
  QAction* undo = model_.UndoStack().createUndoAction(this, QStringLiteral("&Undo"));
  undo->setShortcuts(QKeySequence::Undo);
  QAction* redo = model_.UndoStack().createRedoAction(this, QStringLiteral("&Redo"));
  // Ctrl+Y as on Windows, beside the desktop's own key; a key given twice would be taken by
  // neither.
  QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y)};
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
    if (!redoKeys.contains(key)) {
      redoKeys << key;
    }
  }
  redo->setShortcuts(redoKeys);
  for (QAction* action : {undo, redo}) {
    addAction(action);
    table.addAction(action);
  }
  table.setContextMenuPolicy(Qt::ActionsContextMenu);

  runWatch_.setInterval(kRunWatch);
  ConnectHandlers();

  settings_ = ReadRecipeSettings(settingsFile_);
  ui_->OutFolder->setText(FirstLineOf(QString::fromStdU16String(settings_.OutFolder)));
  const std::filesystem::path last(settings_.RecipeFile);
  std::error_code error;
  if (!last.empty() && std::filesystem::exists(last, error)) {
    // A recipe that no longer reads says why; the window starts empty and the file stays named.
    RunHandler([this, &last] { OpenFile(last); });
  }
  ShowTitle();
}

TRecipeWindow::~TRecipeWindow() = default;

void TRecipeWindow::ConnectHandlers() {
  const auto handler = [this](void (TRecipeWindow::*method)()) {
    return [this, method] { RunHandler([this, method] { (this->*method)(); }); };
  };
  connect(ui_->AddCurrentButton, &QPushButton::clicked, this,
          handler(&TRecipeWindow::AddCurrentClick));
  connect(ui_->MoveUpButton, &QPushButton::clicked, this, handler(&TRecipeWindow::MoveUpClick));
  connect(ui_->MoveDownButton, &QPushButton::clicked, this, handler(&TRecipeWindow::MoveDownClick));
  connect(ui_->DuplicateButton, &QPushButton::clicked, this,
          handler(&TRecipeWindow::DuplicateClick));
  connect(ui_->RemoveButton, &QPushButton::clicked, this, handler(&TRecipeWindow::RemoveClick));
  connect(ui_->OpenButton, &QPushButton::clicked, this, handler(&TRecipeWindow::OpenClick));
  connect(ui_->SaveButton, &QPushButton::clicked, this, handler(&TRecipeWindow::SaveClick));
  connect(ui_->SaveAsButton, &QPushButton::clicked, this, handler(&TRecipeWindow::SaveAsClick));
  connect(ui_->RunOnFileButton, &QPushButton::clicked, this,
          handler(&TRecipeWindow::RunOnFileClick));
  connect(ui_->RunOnFolderButton, &QPushButton::clicked, this,
          handler(&TRecipeWindow::RunOnFolderClick));
  connect(ui_->DryRunButton, &QPushButton::clicked, this, handler(&TRecipeWindow::DryRunClick));
  connect(ui_->OutFolderButton, &QToolButton::clicked, this,
          handler(&TRecipeWindow::OutFolderButtonClick));
  connect(ui_->CloseButton, &QPushButton::clicked, this, &QWidget::close);
  connect(&model_, &RecipeStepsModel::RowChanged, this, &TRecipeWindow::ShowRow);
  connect(&model_.UndoStack(), &QUndoStack::cleanChanged, this, &TRecipeWindow::ShowTitle);
  connect(&runWatch_, &QTimer::timeout, this, handler(&TRecipeWindow::WatchRun));
}

QTableView& TRecipeWindow::Table() {
  return *ui_->Steps;
}

int TRecipeWindow::CurrentRow() const {
  const QModelIndex current = ui_->Steps->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TRecipeWindow::ShowRow(int row) {
  if (row < 0 || row >= model_.rowCount()) {
    return;
  }
  const int column = std::max(ui_->Steps->currentIndex().column(), 0);
  ui_->Steps->setCurrentIndex(model_.index(row, column));
  ui_->Steps->scrollTo(model_.index(row, column));
}

void TRecipeWindow::ShowTitle() {
  QString title = QStringLiteral("Recipe");
  if (!file_.empty()) {
    title += QStringLiteral(" - ") + ToQString(file_.filename());
  }
  if (model_.IsModified()) {
    title += QStringLiteral(" *");
  }
  setWindowTitle(title);
}

void TRecipeWindow::AddCurrentClick() {
  const FieldTexts fields = host_.RecipeFields();
  StepAction action = StepAction::Replace;
  switch (fields.Action) {
    case ChosenAction::Replace:
      break;
    case ChosenAction::Multiply:
      action = StepAction::Multiply;
      break;
    case ChosenAction::None: {
      const std::optional<int> choice =
          dialogs_.AskToChoose(this,
                               QStringLiteral("No action is chosen in the main window. Which "
                                              "action should the new step take?"),
                               {QStringLiteral("Replace"), QStringLiteral("Multiply")});
      if (!choice) {
        return;
      }
      action = *choice == 0 ? StepAction::Replace : StepAction::Multiply;
      break;
    }
  }
  model_.AddStep(StepFromFields(fields, action));
}

void TRecipeWindow::MoveUpClick() {
  model_.MoveUp(CurrentRow());
}

void TRecipeWindow::MoveDownClick() {
  model_.MoveDown(CurrentRow());
}

void TRecipeWindow::DuplicateClick() {
  model_.Duplicate(CurrentRow());
}

void TRecipeWindow::RemoveClick() {
  model_.Remove(CurrentRow());
}

bool TRecipeWindow::ChangesSettled() {
  if (!model_.IsModified()) {
    return true;
  }
  const QString name = file_.empty() ? QStringLiteral("Untitled") : ToQString(file_.filename());
  switch (dialogs_.AskSaveChanges(this, QStringLiteral("Save changes to %1?").arg(name))) {
    case SaveChoice::Save:
      return file_.empty() ? SaveAs() : SaveTo(file_);
    case SaveChoice::DontSave:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

bool TRecipeWindow::CloseAllowed() {
  if (run_ != nullptr || !ChangesSettled()) {
    return false;  // while a run goes, its progress window stays until it is over
  }
  settings_.OutFolder = ui_->OutFolder->text().toStdU16String();
  WriteRecipeSettings(settingsFile_, settings_);
  return true;
}

void TRecipeWindow::closeEvent(QCloseEvent* event) {
  // Ignored unless the question was settled and the settings written: a failure keeps the
  // window open, as in the main window.
  event->ignore();
  RunHandler([this, event] {
    if (CloseAllowed()) {
      event->accept();
    }
  });
}

void TRecipeWindow::reject() {
  close();
}

void TRecipeWindow::OpenClick() {
  if (!ChangesSettled()) {
    return;
  }
  const QString start =
      ToQString(file_.empty() ? std::filesystem::path(settings_.RecipeFile) : file_);
  const std::optional<QString> chosen =
      dialogs_.ChooseRecipeFile(this, start, UserDialogs::RecipeFileUse::Open);
  if (chosen) {
    OpenFile(ToPath(*chosen));
  }
}

void TRecipeWindow::OpenFile(const std::filesystem::path& file) {
  // Read in full before anything changes: a recipe with faults leaves the steps as they were.
  Recipe recipe = ReadRecipeFile(file);
  model_.Open(std::move(recipe));
  file_ = file;
  settings_.RecipeFile = file.u16string();
  ShowTitle();
  ShowRow(0);
}

void TRecipeWindow::SaveClick() {
  if (file_.empty()) {
    SaveAsClick();
  } else {
    SaveTo(file_);
  }
}

void TRecipeWindow::SaveAsClick() {
  SaveAs();
}

bool TRecipeWindow::SaveAs() {
  const QString start =
      ToQString(file_.empty() ? std::filesystem::path(settings_.RecipeFile) : file_);
  const std::optional<QString> chosen =
      dialogs_.ChooseRecipeFile(this, start, UserDialogs::RecipeFileUse::Save);
  return chosen && SaveTo(ToPath(*chosen));
}

bool TRecipeWindow::SaveTo(const std::filesystem::path& file) {
  const Recipe recipe = model_.CurrentRecipe();
  // A file written here runs in the batch tool: what it would refuse is not written.
  const std::vector<RecipeProblem> problems = RecipeProblems(recipe);
  if (!problems.empty()) {
    QStringList lines{QStringLiteral("The recipe is not saved, as it could not run:")};
    for (const RecipeProblem& problem : problems) {
      lines << QString::fromStdString(problem.message);
    }
    dialogs_.ShowFailure(this, lines.join(QLatin1Char('\n')));
    return false;
  }
  const RecipeText written = RecipeFileText(recipe);
  WriteRecipeFile(file, written.text);
  model_.Saved(ParseRecipe(written.text, PathText(file)));
  file_ = file;
  settings_.RecipeFile = file.u16string();
  ShowTitle();
  if (!written.droppedComments.empty()) {
    QStringList lines{written.layoutKept
                          ? QStringLiteral("These comments went with the steps or keys removed:")
                          : QStringLiteral("The recipe's file was written anew, as its layout "
                                           "could not be kept, without its comments:")};
    for (const std::string& comment : written.droppedComments) {
      lines << QString::fromStdString(comment);
    }
    dialogs_.ShowNotice(this, lines.join(QLatin1Char('\n')));
  }
  return true;
}

bool TRecipeWindow::Runnable(const Recipe& recipe) {
  if (recipe.steps.empty()) {
    dialogs_.ShowNotice(this, QStringLiteral("The recipe has no steps yet: \"Add current\" makes "
                                             "one from the main window's texts."));
    return false;
  }
  const std::vector<RecipeProblem> problems = RecipeProblems(recipe);
  if (problems.empty()) {
    return true;
  }
  QStringList lines{QStringLiteral("The recipe cannot run:")};
  for (const RecipeProblem& problem : problems) {
    lines << QString::fromStdString(problem.message);
  }
  dialogs_.ShowFailure(this, lines.join(QLatin1Char('\n')));
  return false;
}

void TRecipeWindow::RunOnFileClick() {
  Recipe recipe = model_.CurrentRecipe();
  if (!Runnable(recipe)) {
    return;
  }
  RecipeTrial trial = TryRecipe(host_.RecipeDocument(), std::move(recipe));
  if (preview_ == nullptr) {
    preview_ = new TRecipePreview(host_.PreviewFont(), this);
    connect(preview_, &TRecipePreview::ApplyClicked, this,
            [this] { RunHandler([this] { PreviewApplyClick(); }); });
    connect(preview_, &TRecipePreview::LineChosen, this,
            [this](int line) { RunHandler([this, line] { host_.ShowRecipeLine(line); }); });
  }
  preview_->ShowTrial(std::move(trial));
}

void TRecipeWindow::PreviewApplyClick() {
  const RecipeTrial& trial = preview_->Trial();
  if (!trial.StillHolds(host_.RecipeDocument(), model_.CurrentRecipe())) {
    dialogs_.ShowNotice(preview_, QStringLiteral("The document or the recipe has changed since "
                                                 "this preview was made, so nothing was "
                                                 "applied. The preview now shows what the "
                                                 "recipe would do."));
    RunOnFileClick();
    return;
  }
  if (!trial.CanCarryOut()) {
    return;
  }
  preview_->hide();
  CarryOutTrial(host_.RecipeDocument(), trial);
  host_.RecipeApplied();
}

void TRecipeWindow::OutFolderButtonClick() {
  const std::optional<QString> chosen = dialogs_.ChooseFolder(
      this, QStringLiteral("Folder for the changed files"), ui_->OutFolder->text());
  if (chosen) {
    ui_->OutFolder->setText(FirstLineOf(*chosen));
  }
}

void TRecipeWindow::RunOnFolderClick() {
  RunOnFolder(false);
}

void TRecipeWindow::DryRunClick() {
  RunOnFolder(true);
}

void TRecipeWindow::RunOnFolder(bool dryRun) {
  Recipe recipe = model_.CurrentRecipe();
  if (run_ != nullptr || !Runnable(recipe)) {
    return;
  }
  const QString out = ui_->OutFolder->text().trimmed();
  if (!out.isEmpty() && !ToPath(out).is_absolute()) {
    // Relative to what the program happens to run in, it would land nowhere the user can tell.
    dialogs_.ShowFailure(this, QStringLiteral("The output folder \"%1\" is not a full path; "
                                              "choose it with \"...\" or type it in full.")
                                   .arg(out));
    return;
  }
  const std::optional<QString> folder = dialogs_.ChooseFolder(
      this,
      dryRun ? QStringLiteral("Dry run of the recipe on the files of the folder")
             : QStringLiteral("Run the recipe on the files of the folder"),
      QString::fromStdU16String(settings_.Folder));
  if (!folder) {
    return;
  }
  settings_.Folder = folder->toStdU16String();
  RecipeRunOptions options;
  options.dryRun = dryRun;
  if (!out.isEmpty()) {
    options.outFolder = ToPath(out);
  }
  // As the batch tool does, two files at a time (see RunRecipeBatch).
  options.workers = 2;
  if (progress_ == nullptr) {
    progress_ = new TFolderRunProgress(this);
    connect(progress_, &TFolderRunProgress::CancelClicked, this,
            [this] { RunHandler([this] { CancelRunClick(); }); });
  }
  runRecipe_ = recipe;
  runOptions_ = options;
  runStarted_ = std::chrono::steady_clock::now();
  progress_->Begin();
  run_ = std::make_unique<BackgroundRecipeRun>(
      std::move(recipe), std::vector<std::filesystem::path>{ToPath(*folder)}, options);
  runWatch_.start();
}

void TRecipeWindow::CancelRunClick() {
  if (run_ == nullptr) {
    return;
  }
  if (run_->Stop()) {
    progress_->Stopping();
  } else {
    progress_->TooLateToStop();
  }
}

void TRecipeWindow::WatchRun() {
  if (run_ == nullptr) {
    runWatch_.stop();
    return;
  }
  const BackgroundRecipeRun::Progress progress = run_->Now();
  progress_->Show(progress, std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - runStarted_));
  if (!progress.finished) {
    return;
  }
  runWatch_.stop();
  progress_->hide();
  const std::unique_ptr<BackgroundRecipeRun> run = std::move(run_);
  // A failure that ended the run before it could start (a folder that cannot be read, no file
  // that matches) is shown from here, the window's own thread.
  BackgroundRecipeRun::Outcome outcome = run->Take();
  if (outcome.result.outcome == RunOutcome::Cancelled) {
    dialogs_.ShowNotice(this, QStringLiteral("The run was cancelled before anything was "
                                             "written: every file is as it was."));
    return;
  }
  if (report_ == nullptr) {
    report_ = new TFolderRunReport(host_.PreviewFont(), this);
    connect(report_, &TFolderRunReport::FileChosen, this,
            [this](const std::filesystem::path& file, int line) {
              RunHandler([this, &file, line] { host_.LoadRecipeResult(file, line); });
            });
  }
  report_->ShowOutcome(runRecipe_, runOptions_, std::move(outcome));
}

}  // namespace vyx
