#include "TForm22.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <chrono>

#include "ApplyRules.h"
#include "BlockLocator.h"
#include "CommandKeys.h"
#include "EditorLineDocument.h"
#include "EnabledFollower.h"
#include "FailureHandler.h"
#include "FileDrops.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "FindInEditor.h"
#include "InterruptedSave.h"
#include "LoadProgressShown.h"
#include "NumberAfterSearch.h"
#include "NumberReader.h"
#include "RepaintClock.h"
#include "SettingsFile.h"
#include "SingleLineText.h"
#include "TAboutBox.h"
#include "TApplyPreview.h"
#include "TFindBar.h"
#include "TForm22Layout.h"
#include "TGauge.h"
#include "TRecipeWindow.h"
#include "TUSynMemo.h"
#include "TUSynPasSyn.h"
#include "TextExcerpt.h"
#include "TypedPath.h"
#include "UserDialogs.h"
#include "Utf8.h"
#include "ui_TForm22.h"

namespace vyx {
namespace {

// The length is passed along, so a null character inside the text does not end it.
QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return text.toStdU16String();
}

// A file as the title and the questions name it: its name without the folder.
QString ShownFileName(const std::filesystem::path& path) {
  const std::u16string name = path.filename().u16string();
  return name.empty() ? QStringLiteral("Untitled") : ToQString(name);
}

// The result list's rows are 13 pixels high, as the window was laid out for.
class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
  }
};

}  // namespace

// What Locate reaches of the window while it walks the document: the result list, which it
// fills inside one update, and the gauge and status line, which it keeps moving.
class FormLocateSink final : public LocateSink {
 public:
  // The list's fill is tied to the sink's lifetime, so the destructor ends the model reset even
  // when the walk throws.
  explicit FormLocateSink(TForm22& form) : form_(form) { form_.results_.BeginFill(); }
  ~FormLocateSink() override { form_.results_.EndFill(); }
  FormLocateSink(const FormLocateSink&) = delete;
  FormLocateSink& operator=(const FormLocateSink&) = delete;

  void BlockCounted(int startLine) override {
    blockStart_ = startLine;
    blockAdded_ = false;
  }

  // The block's start goes to the list with its first entry: most blocks have none.
  void Found(int line) override {
    if (!blockAdded_) {
      form_.results_.AddBlock(blockStart_, ShownText(blockStart_));
      blockAdded_ = true;
    }
    form_.results_.Add(line, ShownText(line));
    form_.noNumbers_.Listed(shownLine_);
  }

  void Progress(int walked, int lineCount, LocateCounts counts) override {
    TGauge& gauge = *form_.ui_->Gauge1;
    if (walked == 0) {
      // Back to zero before the maximum changes, so the last run's progress never stands against a
      // smaller new maximum.
      gauge.SetProgress(0);
      gauge.SetMaxValue(lineCount);
    }
    gauge.SetProgress(walked);
    if (repaintClock_.Due()) {
      // Until a first block is counted, the "Processing..." set by LocateClick stays.
      if (counts.blocks > 0) {
        form_.SetStatus(ToQString(ProgressText(counts)));
      }
      form_.Repaint();
    }
  }

 private:
  // Only as much of the line as the list shows is converted: a line can be megabytes long.
  const std::u16string& ShownText(int line) {
    lineText_.clear();
    shownLine_ = form_.Lines().ReadUtf8(line, lineBytes_);
    AppendUtf16(Utf8Start(shownLine_, kShownUnits + 1), lineText_);
    return lineText_;
  }

  TForm22& form_;
  RepaintClock repaintClock_;
  std::string lineBytes_;
  std::string_view shownLine_;  // the line last read for the list, whole
  std::u16string lineText_;
  int blockStart_ = 0;
  bool blockAdded_ = true;
};

TForm22::TForm22(std::filesystem::path settingsFile, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TForm22>()),
      settingsFile_(std::move(settingsFile)),
      dialogs_(dialogs),
      results_(this),
      statusPanel_(new QLabel(this)) {
  ui_->setupUi(this);
  find_ = new FindInEditor(*ui_->FindBar1, *ui_->Memo1, this);
  ui_->FindBar1->hide();
  resize(1062, 728);

  statusPanel_->setObjectName(QStringLiteral("StatusPanel1"));
  statusPanel_->setFixedWidth(200);
  statusPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ui_->StatusBar1->addWidget(statusPanel_);
  ui_->StatusBar1->setFixedHeight(19);
  ui_->StatusBar1->setSizeGripEnabled(true);

  ui_->ListBox1->setModel(&results_);
  ui_->ListBox1->setItemDelegate(new FixedHeightDelegate(ui_->ListBox1));
  ui_->ListBox1->setUniformItemSizes(true);
  ui_->ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ui_->ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_->ListBox1->setFont(ListFont());
  new EnabledFollower(*ui_->Apply, *ui_->Preview);
  auto* drops = new FileDrops(*this);

  for (const auto& [edit, field] : FieldEdits()) {
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new SingleLineValidator(edit));
    KeepCommandKeysFromTyping(*edit);
    drops->Watch(*edit);
  }
  KeepCommandKeysFromTyping(*ui_->Memo1);
  connect(ui_->Memo1, &QsciScintillaBase::SCN_URIDROPPED, drops,
          [drops](const QUrl& url) { drops->Take({url}); });
  connect(drops, &FileDrops::Dropped, this,
          [this](const QString& path) { RunHandler([this, &path] { LoadDroppedFile(path); }); });

  LayOutForm22(*ui_);
  ConnectHandlers();
  ConnectKeys();
  RunHandler([this] { FormCreate(); });
}

TForm22::~TForm22() = default;

void TForm22::ConnectHandlers() {
  const auto handler = [this](void (TForm22::*method)()) {
    return [this, method] { RunHandler([this, method] { (this->*method)(); }); };
  };
  connect(ui_->SpeedButton1, &QToolButton::clicked, this, handler(&TForm22::SpeedButton1Click));
  connect(ui_->LabeledEdit1, &QLineEdit::textChanged, this, handler(&TForm22::LabeledEdit1Change));
  connect(ui_->Load, &QPushButton::clicked, this, handler(&TForm22::LoadClick));
  connect(ui_->Locate, &QPushButton::clicked, this, handler(&TForm22::LocateClick));
  connect(ui_->Apply, &QPushButton::clicked, this, handler(&TForm22::Button1Click));
  connect(ui_->Preview, &QPushButton::clicked, this, handler(&TForm22::PreviewClick));
  connect(ui_->Recipe, &QPushButton::clicked, this, handler(&TForm22::RecipeClick));
  connect(ui_->Save, &QPushButton::clicked, this, handler(&TForm22::SaveClick));
  connect(ui_->ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          handler(&TForm22::ListBox1Click));
  // A click on the entry that is already selected goes to its line again.
  connect(ui_->ListBox1, &QListView::clicked, this, handler(&TForm22::ListBox1Click));
  connect(ui_->Memo1, &TUSynMemo::Changed, this, handler(&TForm22::Memo1Change));
  connect(ui_->About, &QToolButton::clicked, this,
          [this] { RunHandler([this] { TAboutBox::ShowFor(*this); }); });
  connect(ui_->CheckBox1, &QCheckBox::toggled, this, handler(&TForm22::CheckBox1Click));
  connect(ui_->Memo1, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, handler(&TForm22::ShowTitle));
  connect(ui_->Memo1, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, handler(&TForm22::ShowTitle));
}

void TForm22::ConnectKeys() {
  const auto onKey = [this](QKeySequence keys, auto work) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [work] { RunHandler(work); });
  };
  // A disabled button's key does nothing, as a click on it would.
  const auto clicking = [](QAbstractButton* button) {
    return [button] {
      if (button->isEnabled()) {
        button->click();
      }
    };
  };
  onKey(QKeySequence(Qt::CTRL | Qt::Key_O), clicking(ui_->SpeedButton1));
  onKey(QKeySequence(Qt::CTRL | Qt::Key_S), clicking(ui_->Save));
  onKey(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { find_->Open(); });
  onKey(QKeySequence(Qt::Key_F3), [this] { find_->Next(); });
  onKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { find_->Previous(); });
  onKey(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { GoToLineKey(); });
  // Enter in the path loads it; in the block and search texts it locates with them.
  connect(ui_->LabeledEdit1, &QLineEdit::returnPressed, this, clicking(ui_->Load));
  for (QLineEdit* edit :
       {ui_->LabeledEdit2, ui_->LabeledEdit4, ui_->LabeledEdit3, ui_->LabeledEdit5}) {
    connect(edit, &QLineEdit::returnPressed, this, clicking(ui_->Locate));
  }
}

void TForm22::GoToLineKey() {
  const EditorCalls editor = ui_->Memo1->Calls();
  const int current = static_cast<int>(editor.LineOf(editor.Caret())) + 1;
  const std::optional<int> number =
      dialogs_.AskLineNumber(this, current, std::max(Lines().Count(), 1));
  if (number) {
    const long line = std::clamp(*number - 1, 0, std::max(Lines().Count() - 1, 0));
    editor.GoToPosition(editor.LineStart(line));
    ui_->Memo1->setFocus(Qt::OtherFocusReason);
  }
}

TUSynMemo& TForm22::Memo1() {
  return *ui_->Memo1;
}

EditorLineDocument& TForm22::Lines() {
  return ui_->Memo1->Lines();
}

QString TForm22::StatusText() const {
  return statusPanel_->text();
}

// Drops the old tool tip along with the old text, so a caller that wants one must set it
// afterwards, as LoadClick does.
void TForm22::SetStatus(const QString& text) {
  statusPanel_->setText(text);
  statusPanel_->setToolTip(QString());
}

// The editor's face, so that the blanks that align a line's values line up, at the size the list
// was laid out for.
QFont TForm22::ListFont() const {
  QFont font = ui_->Memo1->TextFont();
  font.setPointSizeF(ui_->ListBox1->font().pointSizeF());
  return font;
}

// Paints the status line now, without handling input; the gauge paints itself.
void TForm22::Repaint() {
  statusPanel_->repaint();
}

std::filesystem::path TForm22::FilePath() const {
  return std::filesystem::path(ToU16(PathOfTypedText(ui_->LabeledEdit1->text())));
}

// The one table that pairs edits with fields: reading, showing and the validators' set-up all loop
// over it, so a new field needs its entry here and a larger array size.
std::array<TForm22::FieldEdit, 7> TForm22::FieldEdits() const {
  return {{
      {ui_->LabeledEdit1, &FieldTexts::FilePath},
      {ui_->LabeledEdit2, &FieldTexts::StartBlock},
      {ui_->LabeledEdit3, &FieldTexts::EndBlock},
      {ui_->LabeledEdit4, &FieldTexts::SearchBlock},
      {ui_->LabeledEdit5, &FieldTexts::SearchText},
      {ui_->LabeledEdit6, &FieldTexts::ReplaceText},
      {ui_->LabeledEdit7, &FieldTexts::MultiplyVal},
  }};
}

FieldTexts TForm22::CurrentFields() const {
  FieldTexts texts;
  for (const auto& [edit, field] : FieldEdits()) {
    texts.*field = ToU16(edit->text());
  }
  texts.EndAtBracket = ui_->CheckBox1->isChecked();
  texts.Action = ui_->RadioButton1->isChecked()   ? ChosenAction::Replace
                 : ui_->RadioButton2->isChecked() ? ChosenAction::Multiply
                                                  : ChosenAction::None;
  return texts;
}

void TForm22::ShowFields(const FieldTexts& texts) {
  for (const auto& [edit, field] : FieldEdits()) {
    const QString shown = FirstLineOf(ToQString(texts.*field));
    // Only a different text is a change; for the path field a change runs its handler.
    if (edit->text() != shown) {
      edit->setText(shown);
    }
  }
  ui_->CheckBox1->setChecked(texts.EndAtBracket);
  ui_->RadioButton1->setChecked(texts.Action == ChosenAction::Replace);
  ui_->RadioButton2->setChecked(texts.Action == ChosenAction::Multiply);
}

void TForm22::LoadFileAtStart(const QString& file) {
  // In the system's own form, as a file manager or a command line gives it.
  ui_->LabeledEdit1->setText(
      FirstLineOf(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
  QTimer::singleShot(0, this, [this] { RunHandler([this] { LoadClick(); }); });
}

void TForm22::FormCreate() {
  // Starts from the texts the form came with, so a field that ReadSettings leaves alone keeps its
  // text.
  FieldTexts texts = CurrentFields();
  ReadSettings(settingsFile_, texts);
  ShowFields(texts);
  ui_->Memo1->Clear();
}

void TForm22::FormClose() {
  WriteSettings(settingsFile_, CurrentFields());
}

void TForm22::closeEvent(QCloseEvent* event) {
  // Ignored unless the settings were written: a failure keeps the window open. The question
  // comes first, so that Cancel leaves both the window and the settings file as they were.
  event->ignore();
  RunHandler([this, event] {
    // The recipe window asks about its own changes and keeps its settings as it closes.
    if (recipe_ != nullptr && recipe_->isVisible() && !recipe_->close()) {
      return;
    }
    if (!UnsavedChangesSettled()) {
      return;
    }
    FormClose();
    event->accept();
  });
}

bool TForm22::HasUnsavedChanges() const {
  return ui_->Memo1->Send(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

std::filesystem::path TForm22::SaveTarget() const {
  return documentFile_.empty() ? FilePath() : documentFile_;
}

bool TForm22::UnsavedChangesSettled() {
  if (!HasUnsavedChanges()) {
    return true;
  }
  const std::filesystem::path target = SaveTarget();
  const QString question = QStringLiteral("Save changes to %1?").arg(ShownFileName(target));
  switch (dialogs_.AskSaveChanges(this, question)) {
    case SaveChoice::Save:
      return SaveTo(target);
    case SaveChoice::DontSave:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

void TForm22::ShowTitle() {
  const bool unsaved = HasUnsavedChanges();
  QString title = QStringLiteral("Vyx file editor");
  if (unsaved || !documentFile_.empty()) {
    title += QStringLiteral(" - ") + ShownFileName(SaveTarget());
  }
  if (unsaved) {
    title += QStringLiteral(" *");
  }
  setWindowTitle(title);
}

void TForm22::SpeedButton1Click() {
  const std::optional<QString> chosen =
      dialogs_.ChooseFile(this, PathOfTypedText(ui_->LabeledEdit1->text()));
  if (chosen) {
    ui_->LabeledEdit1->setText(FirstLineOf(*chosen));
  }
}

void TForm22::LoadDroppedFile(const QString& path) {
  if (UnsavedChangesSettled()) {
    ui_->LabeledEdit1->setText(path);
    LoadFile();
  }
}

// While blocks end at their closing bracket the end text is not used.
void TForm22::CheckBox1Click() {
  const bool endText = !ui_->CheckBox1->isChecked();
  ui_->LabeledEdit3->setEnabled(endText);
  ui_->LabeledEdit3Label->setEnabled(endText);
}

void TForm22::LabeledEdit1Change() {
  ui_->Save->setEnabled(false);
  ui_->Locate->setEnabled(false);
  ui_->Apply->setEnabled(false);
  ShowTitle();  // the path field names an untitled document's file
}

void TForm22::LoadClick() {
  if (UnsavedChangesSettled()) {
    LoadFile();
  }
}

// A file whose last save was cut off may be part new, part old, and is loaded only once the user
// has chosen which content it keeps. Either way nothing is lost: No leaves the content from
// before that save where the user is told.
void TForm22::SettleInterruptedSave(const std::filesystem::path& path) {
  const std::optional<std::filesystem::path> backup = FindInterruptedSave(path);
  if (!backup) {
    return;
  }
  const QString question = QString::fromStdString(EInterruptedSave(path, *backup).Message()) +
                           QStringLiteral(" Restore the content it had before that save?");
  if (dialogs_.AskYesNo(this, question)) {
    RestoreInterruptedSave(path);
    return;
  }
  const std::filesystem::path kept = KeepInterruptedSave(path);
  dialogs_.ShowNotice(this, QStringLiteral("The content from before the interrupted save is kept "
                                           "in %1.")
                                .arg(QString::fromStdString(FullPathName(kept))));
}

void TForm22::LoadFile() {
  // The field shows, and the settings keep, the path that is loaded.
  const QString cleaned = PathOfTypedText(ui_->LabeledEdit1->text());
  if (cleaned != ui_->LabeledEdit1->text()) {
    ui_->LabeledEdit1->setText(cleaned);
  }
  SetStatus(QStringLiteral("Loading..."));
  Repaint();
  const std::filesystem::path path = FilePath();
  SettleInterruptedSave(path);
  {
    LoadProgressShown progress(Lines(), *ui_->Gauge1, *this);
    origin_.Remember(path, Lines().LoadFromFile(path));
  }
  documentFile_ = path;
  ShowTitle();
  ui_->Locate->setEnabled(true);
  ui_->Memo1->setEnabled(true);
  ui_->Apply->setEnabled(false);
  ui_->Save->setEnabled(false);
  const int longLine = Lines().FirstLongLineAtLoad();
  if (longLine < 0) {
    SetStatus(QStringLiteral("Loaded."));
    return;
  }
  // The status panel is narrow: the whole story goes into its tool tip.
  SetStatus(QStringLiteral("Loaded. Line %1 shown in part, read-only.").arg(longLine + 1));
  statusPanel_->setToolTip(
      QStringLiteral("Line %1 is longer than %2 bytes: the editor shows only its start, and "
                     "nothing can be typed in it while this file is loaded. Locate, Apply, "
                     "undo and Save work on the whole line.")
          .arg(longLine + 1)
          .arg(TUSynPasSyn::kLongLineBytes));
}

void TForm22::LocateClick() {
  const FieldTexts fields = CurrentFields();
  const LocateTexts texts{fields.StartBlock, fields.SearchBlock, fields.EndBlock, fields.SearchText,
                          fields.EndAtBracket};
  if (!texts.CanLocate()) {
    return;
  }
  FormLocateSink sink(*this);
  SetStatus(QStringLiteral("Processing..."));
  Repaint();
  noNumbers_.Begin(texts.searchText);
  const LocateOutcome outcome = LocateBlocks(Lines(), texts, sink);
  noNumbers_.End(Lines().Revision());
  SetStatus(ToQString(DoneText(outcome)));
  if (outcome.unclosed) {
    statusPanel_->setToolTip(StatusText());  // the panel is narrow for the whole story
  }
  Repaint();
  ui_->Apply->setEnabled(outcome.counts.found > 0);
}

ApplyInputs TForm22::CurrentApplyInputs() const {
  const FieldTexts fields = CurrentFields();
  // With neither button checked the action is None and is passed on, not refused here; ShowApplied
  // has the notice for the outcome NoActionChosen.
  const ApplyAction action = ui_->RadioButton1->isChecked()   ? ApplyAction::Replace
                             : ui_->RadioButton2->isChecked() ? ApplyAction::Multiply
                                                              : ApplyAction::None;
  return {results_.LineIndexes(), action,
          ApplyTexts{fields.SearchText, fields.ReplaceText, fields.MultiplyVal}};
}

// Without a preview nothing needs the plan afterwards: each line is rewritten as it is worked out.
void TForm22::Button1Click() {
  const ApplyInputs inputs = CurrentApplyInputs();
  if (FactorAccepted(inputs) && ZeroWritingAccepted(NoNumberLines(inputs))) {
    ShowApplied(ApplyToLines(Lines(), inputs.lines, inputs.action, inputs.texts));
  }
}

// The listed lines where a multiply writes 0 for want of a number: as Locate counted them, while
// the document and the search text are as it saw them.
std::size_t TForm22::NoNumberLines(const ApplyInputs& inputs) const {
  if (inputs.action != ApplyAction::Multiply) {
    return 0;
  }
  if (const std::optional<std::size_t> counted =
          noNumbers_.CountFor(ui_->Memo1->Lines().Revision(), inputs.texts.searchText)) {
    return *counted;
  }
  return LinesWithNoNumberAfter(ui_->Memo1->Lines(), inputs.lines, inputs.texts.searchText).size();
}

// Apply from the preview ends here, with the plan it showed.
void TForm22::RunApply(const ApplyPlan& plan) {
  if (FactorAccepted(plan.inputs) && ZeroWritingAccepted(static_cast<std::size_t>(plan.noNumber))) {
    ShowApplied(CarryOut(Lines(), plan));
  }
}

bool TForm22::ZeroWritingAccepted(std::size_t linesWithoutNumber) {
  return linesWithoutNumber == 0 ||
         dialogs_.AskOkCancel(this, QStringLiteral("%1 of the lines found have no number after "
                                                   "the search text; Apply writes 0 there. Apply "
                                                   "anyway?")
                                        .arg(linesWithoutNumber));
}

bool TForm22::FactorAccepted(const ApplyInputs& inputs) {
  // The tests stop at the first that holds, so the question comes up only for Multiply with lines
  // listed and a factor that is no number. Cancel returns false, and both callers then leave the
  // document alone.
  return inputs.action != ApplyAction::Multiply || inputs.lines.empty() ||
         IsMultiplierNumber(inputs.texts.multiplyVal) ||
         dialogs_.AskOkCancel(this, QStringLiteral("The factor \"%1\" is not a number, so every "
                                                   "value found becomes 0. Apply anyway?")
                                        .arg(ToQString(inputs.texts.multiplyVal)));
}

void TForm22::ShowApplied(ApplyOutcome outcome) {
  switch (outcome) {
    case ApplyOutcome::NoActionChosen:
      dialogs_.ShowNotice(this, QStringLiteral("Select what to do!"));
      break;
    case ApplyOutcome::Applied:
      ui_->Save->setEnabled(true);
      ShowTitle();
      break;
    case ApplyOutcome::NothingListed:
      break;
  }
}

void TForm22::PreviewClick() {
  ApplyPlan plan = PlanApply(Lines(), CurrentApplyInputs());
  // An earlier preview is hidden here, so it does not stay open with a plan that the current
  // inputs no longer give.
  if (plan.outcome != ApplyOutcome::Applied) {
    if (preview_ != nullptr) {
      preview_->hide();
    }
    RunApply(plan);  // changes nothing: says what is missing, as Apply would
    return;
  }
  // Made at the first use and then kept, so the signals are connected once; connecting on each
  // preview would run the handlers several times per click. As a child of this window it is
  // deleted with it.
  if (preview_ == nullptr) {
    preview_ = new TApplyPreview(ListFont(), this);
    new EnabledFollower(*ui_->Apply, preview_->ApplyButton());
    connect(preview_, &TApplyPreview::ApplyClicked, this,
            [this] { RunHandler([this] { PreviewApplyClick(); }); });
    connect(preview_, &TApplyPreview::LineChosen, this,
            [this](int line) { RunHandler([this, line] { ui_->Memo1->GoToLine(line); }); });
  }
  preview_->ShowPlan(std::move(plan));
}

void TForm22::PreviewApplyClick() {
  // The preview is modeless, so the text, the fields or the list can change while it is open. The
  // plan is checked against all of them before it is carried out.
  if (!preview_->Plan().StillHolds(Lines(), CurrentApplyInputs())) {
    dialogs_.ShowNotice(preview_, QStringLiteral("The document or the texts have changed since "
                                                 "this preview was made, so nothing was applied. "
                                                 "The preview now shows what Apply would do."));
    // Replaces the outdated plan with a fresh one; applying that takes another click.
    PreviewClick();
    return;
  }
  // Hidden before applying, since RunApply may put a question over the main window. Hiding keeps
  // the object alive, so the plan passed by reference stays valid.
  preview_->hide();
  RunApply(preview_->Plan());
}

void TForm22::SaveClick() {
  SaveTo(FilePath());
}

bool TForm22::SaveTo(const std::filesystem::path& path) {
  const QString statusBefore = StatusText();
  SetStatus(QStringLiteral("Saving..."));
  Repaint();
  FileIdentity written;
  try {
    written = Lines().SaveToFile(path, origin_.ExpectedFor(path));
  } catch (const EFileChanged& changed) {
    const QString question = QString::fromStdString(changed.Message()) + " Overwrite it?";
    if (!dialogs_.AskYesNo(this, question)) {
      SetStatus(statusBefore);
      return false;
    }
    written = Lines().SaveToFile(path);
  }
  origin_.Remember(path, written);
  documentFile_ = path;
  ui_->Memo1->Send(QsciScintillaBase::SCI_SETSAVEPOINT);
  ShowTitle();
  SetStatus(QStringLiteral("Saved."));
  return true;
}

// Selecting an entry with a click can run this twice, by selectionChanged and by clicked; both go
// to the same line. A change that merely deselects leaves nothing selected and does nothing.
void TForm22::ListBox1Click() {
  const QModelIndexList selected = ui_->ListBox1->selectionModel()->selectedIndexes();
  if (!selected.isEmpty()) {
    ui_->Memo1->GoToLine(results_.LineOf(selected.constFirst().row()));
  }
}

void TForm22::Memo1Change() {
  ui_->Save->setEnabled(true);
  ui_->Apply->setEnabled(false);
  ShowTitle();
}

void TForm22::RecipeClick() {
  if (recipe_ == nullptr) {
    recipe_ = new TRecipeWindow(*this, dialogs_, settingsFile_, this);
  }
  recipe_->show();
  recipe_->raise();
  recipe_->activateWindow();
}

LineDocument& TForm22::RecipeDocument() {
  return Lines();
}

FieldTexts TForm22::RecipeFields() const {
  return CurrentFields();
}

void TForm22::RecipeApplied() {
  ShowApplied(ApplyOutcome::Applied);
}

void TForm22::ShowRecipeLine(int line) {
  ui_->Memo1->GoToLine(line);
}

bool TForm22::LoadRecipeResult(const std::filesystem::path& file, int line) {
  if (!UnsavedChangesSettled()) {
    return false;
  }
  ui_->LabeledEdit1->setText(FirstLineOf(ToQString(file.u16string())));
  LoadFile();
  ui_->Memo1->GoToLine(line);
  raise();
  activateWindow();
  return true;
}

QFont TForm22::PreviewFont() const {
  return ListFont();
}

}  // namespace vyx
