#include "TForm22.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <chrono>

#include "Anchors.h"
#include "ApplyRules.h"
#include "BlockLocator.h"
#include "EditorLineDocument.h"
#include "EnabledFollower.h"
#include "FailureHandler.h"
#include "FileIdentity.h"
#include "LoadProgressShown.h"
#include "NumberReader.h"
#include "RepaintClock.h"
#include "SettingsFile.h"
#include "SingleLineText.h"
#include "TApplyPreview.h"
#include "TGauge.h"
#include "TUSynMemo.h"
#include "TUSynPasSyn.h"
#include "TextExcerpt.h"
#include "UserDialogs.h"
#include "Utf8.h"
#include "ui_TForm22.h"

namespace vyx {
namespace {

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return text.toStdU16String();
}

// The result list's rows are 13 pixels high, as the window was laid out for.
class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
  }
};

constexpr int kPanelMinimum = 30;

}  // namespace

// What Locate reaches of the window while it walks the document: the result list, which it
// fills inside one update, and the gauge and status line, which it keeps moving.
class FormLocateSink final : public LocateSink {
 public:
  explicit FormLocateSink(TForm22& form) : form_(form) { form_.results_.BeginFill(); }
  ~FormLocateSink() override { form_.results_.EndFill(); }
  FormLocateSink(const FormLocateSink&) = delete;
  FormLocateSink& operator=(const FormLocateSink&) = delete;

  // Only as much of the line as its entry shows is converted: a line can be megabytes long.
  void Found(int line) override {
    lineText_.clear();
    AppendUtf16(Utf8Start(form_.Lines().ReadUtf8(line, lineBytes_), kShownUnits + 1), lineText_);
    form_.results_.Add(line, lineText_);
  }

  void Progress(int walked, int lineCount, LocateCounts counts) override {
    TGauge& gauge = *form_.ui_->Gauge1;
    if (walked == 0) {
      gauge.SetProgress(0);
      gauge.SetMaxValue(lineCount);
    }
    gauge.SetProgress(walked);
    if (repaintClock_.Due()) {
      if (counts.blocks > 0) {
        form_.SetStatus(ToQString(ProgressText(counts)));
      }
      form_.Repaint();
    }
  }

 private:
  TForm22& form_;
  RepaintClock repaintClock_;
  std::string lineBytes_;
  std::u16string lineText_;
};

TForm22::TForm22(std::filesystem::path settingsFile, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TForm22>()),
      settingsFile_(std::move(settingsFile)),
      dialogs_(dialogs),
      results_(this),
      statusPanel_(new QLabel(this)),
      anchors_(new Anchors(this)) {
  ui_->setupUi(this);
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

  for (const auto& [edit, field] : FieldEdits()) {
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new SingleLineValidator(edit));
  }

  SetUpSplitters();
  AnchorControls();
  ConnectHandlers();
  RunHandler([this] { FormCreate(); });
}

TForm22::~TForm22() = default;

void TForm22::SetUpSplitters() {
  for (QSplitter* splitter :
       {static_cast<QSplitter*>(ui_->Splitter1), static_cast<QSplitter*>(ui_->Splitter2)}) {
    // The panel being resized may collapse; the one that fills the rest keeps its minimum.
    splitter->setCollapsible(0, true);
    splitter->setCollapsible(1, false);
  }
  ui_->Splitter1->setCursor(Qt::SizeVerCursor);
  ui_->Panel1->setMinimumHeight(kPanelMinimum);
  ui_->Panel4->setMinimumHeight(kPanelMinimum);
  ui_->Panel2->setMinimumWidth(kPanelMinimum);
  ui_->Panel3->setMinimumWidth(kPanelMinimum);
  ui_->Splitter1->setStretchFactor(0, 0);
  ui_->Splitter1->setStretchFactor(1, 1);
  ui_->Splitter2->setStretchFactor(0, 0);
  ui_->Splitter2->setStretchFactor(1, 1);
  ui_->Splitter1->setSizes({266, 440});
  ui_->Splitter2->setSizes({657, 402});
}

void TForm22::AnchorControls() {
  const QSize panel2(657, 266);
  anchors_->Add(ui_->Load, Qt::TopEdge | Qt::RightEdge, panel2);
  anchors_->Add(ui_->Gauge1, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge, panel2);
  const QSize groupBox1(649, 188);
  anchors_->Add(ui_->LabeledEdit5, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge, groupBox1);
  for (QWidget* button : {static_cast<QWidget*>(ui_->Locate), static_cast<QWidget*>(ui_->Apply),
                          static_cast<QWidget*>(ui_->Preview), static_cast<QWidget*>(ui_->Save)}) {
    anchors_->Add(button, Qt::TopEdge | Qt::RightEdge, groupBox1);
  }
  const QSize groupBox2(365, 132);
  anchors_->Add(ui_->LabeledEdit6, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge, groupBox2);
  anchors_->Add(ui_->LabeledEdit7, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge, groupBox2);
}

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
  connect(ui_->Save, &QPushButton::clicked, this, handler(&TForm22::SaveClick));
  connect(ui_->ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          handler(&TForm22::ListBox1Click));
  // A click on the entry that is already selected goes to its line again.
  connect(ui_->ListBox1, &QListView::clicked, this, handler(&TForm22::ListBox1Click));
  connect(ui_->Memo1, &TUSynMemo::Changed, this, handler(&TForm22::Memo1Change));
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
  return std::filesystem::path(ToU16(ui_->LabeledEdit1->text()));
}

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
}

void TForm22::FormCreate() {
  FieldTexts texts = CurrentFields();
  ReadSettings(settingsFile_, texts);
  ShowFields(texts);
  ui_->Memo1->Clear();
}

void TForm22::FormClose() {
  WriteSettings(settingsFile_, CurrentFields());
}

void TForm22::closeEvent(QCloseEvent* event) {
  // Ignored unless the settings were written: a failure keeps the window open.
  event->ignore();
  RunHandler([this, event] {
    FormClose();
    event->accept();
  });
}

void TForm22::SpeedButton1Click() {
  const std::optional<QString> chosen = dialogs_.ChooseFile(this, ui_->LabeledEdit1->text());
  if (chosen) {
    ui_->LabeledEdit1->setText(FirstLineOf(*chosen));
  }
}

void TForm22::LabeledEdit1Change() {
  ui_->Save->setEnabled(false);
  ui_->Locate->setEnabled(false);
  ui_->Apply->setEnabled(false);
}

void TForm22::LoadClick() {
  SetStatus(QStringLiteral("Loading..."));
  Repaint();
  const std::filesystem::path path = FilePath();
  {
    LoadProgressShown progress(Lines(), *ui_->Gauge1, *this);
    origin_.Remember(path, Lines().LoadFromFile(path));
  }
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
  const LocateTexts texts{fields.StartBlock, fields.SearchBlock, fields.EndBlock,
                          fields.SearchText};
  if (!texts.CanLocate()) {
    return;
  }
  FormLocateSink sink(*this);
  SetStatus(QStringLiteral("Processing..."));
  Repaint();
  const LocateCounts counts = LocateBlocks(Lines(), texts, sink);
  SetStatus(ToQString(DoneText(counts)));
  Repaint();
  ui_->Apply->setEnabled(counts.found > 0);
}

ApplyInputs TForm22::CurrentApplyInputs() const {
  const FieldTexts fields = CurrentFields();
  const ApplyAction action = ui_->RadioButton1->isChecked()   ? ApplyAction::Replace
                             : ui_->RadioButton2->isChecked() ? ApplyAction::Multiply
                                                              : ApplyAction::None;
  return {results_.LineIndexes(), action,
          ApplyTexts{fields.SearchText, fields.ReplaceText, fields.MultiplyVal}};
}

// Without a preview nothing needs the plan afterwards: each line is rewritten as it is worked out.
void TForm22::Button1Click() {
  const ApplyInputs inputs = CurrentApplyInputs();
  if (FactorAccepted(inputs)) {
    ShowApplied(ApplyToLines(Lines(), inputs.lines, inputs.action, inputs.texts));
  }
}

// Apply from the preview ends here, with the plan it showed.
void TForm22::RunApply(const ApplyPlan& plan) {
  if (FactorAccepted(plan.inputs)) {
    ShowApplied(CarryOut(Lines(), plan));
  }
}

bool TForm22::FactorAccepted(const ApplyInputs& inputs) {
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
      break;
    case ApplyOutcome::NothingListed:
      break;
  }
}

void TForm22::PreviewClick() {
  ApplyPlan plan = PlanApply(Lines(), CurrentApplyInputs());
  if (plan.outcome != ApplyOutcome::Applied) {
    if (preview_ != nullptr) {
      preview_->hide();
    }
    RunApply(plan);  // changes nothing: says what is missing, as Apply would
    return;
  }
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
  if (!preview_->Plan().StillHolds(Lines(), CurrentApplyInputs())) {
    dialogs_.ShowNotice(preview_, QStringLiteral("The document or the texts have changed since "
                                                 "this preview was made, so nothing was applied. "
                                                 "The preview now shows what Apply would do."));
    PreviewClick();
    return;
  }
  preview_->hide();
  RunApply(preview_->Plan());
}

void TForm22::SaveClick() {
  const QString statusBefore = StatusText();
  SetStatus(QStringLiteral("Saving..."));
  Repaint();
  const std::filesystem::path path = FilePath();
  FileIdentity written;
  try {
    written = Lines().SaveToFile(path, origin_.ExpectedFor(path));
  } catch (const EFileChanged& changed) {
    const QString question = QString::fromStdString(changed.Message()) + " Overwrite it?";
    if (!dialogs_.AskYesNo(this, question)) {
      SetStatus(statusBefore);
      return;
    }
    written = Lines().SaveToFile(path);
  }
  origin_.Remember(path, written);
  SetStatus(QStringLiteral("Saved."));
}

void TForm22::ListBox1Click() {
  const QModelIndexList selected = ui_->ListBox1->selectionModel()->selectedIndexes();
  if (!selected.isEmpty()) {
    ui_->Memo1->GoToLine(results_.LineOf(selected.constFirst().row()));
  }
}

void TForm22::Memo1Change() {
  ui_->Save->setEnabled(true);
  ui_->Apply->setEnabled(false);
}

}  // namespace vyx
