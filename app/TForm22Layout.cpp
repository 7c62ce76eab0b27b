#include "TForm22Layout.h"

#include "Anchors.h"
#include "ui_TForm22.h"

namespace vyx {
namespace {

// The panels that fill the rest are at least this large, as the window was laid out for.
constexpr int kPanelMinimum = 30;
// The narrowest a field gets as the window is made narrow: room for a dozen characters.
constexpr int kFieldMinimum = 100;

void AnchorControls(Ui::TForm22& ui) {
  using A = Anchors;
  auto* anchors = new Anchors(ui.CentralWidget);
  const QSize panel2(657, 284);
  for (QWidget* widget :
       {static_cast<QWidget*>(ui.LabeledEdit1Label), static_cast<QWidget*>(ui.LabeledEdit1),
        static_cast<QWidget*>(ui.GroupBox1)}) {
    anchors->Add(widget, panel2, A::kStretches, A::kStretches);
  }
  for (QWidget* widget : {static_cast<QWidget*>(ui.SpeedButton1), static_cast<QWidget*>(ui.Load),
                          static_cast<QWidget*>(ui.About)}) {
    anchors->Add(widget, panel2, A::kMoves, A::kMoves);
  }
  anchors->Add(ui.Gauge1, panel2, A::kStretches, A::kStretches, true);

  const QSize groupBox1(649, 206);
  constexpr A::Shares kLeftColumnWider{0, 0.5};
  constexpr A::Shares kRightColumnWider{0.5, 1};
  for (QWidget* widget :
       {static_cast<QWidget*>(ui.LabeledEdit2Label), static_cast<QWidget*>(ui.LabeledEdit2),
        static_cast<QWidget*>(ui.LabeledEdit4Label), static_cast<QWidget*>(ui.LabeledEdit4),
        static_cast<QWidget*>(ui.LabeledEdit3Label), static_cast<QWidget*>(ui.LabeledEdit3),
        static_cast<QWidget*>(ui.CheckBox1), static_cast<QWidget*>(ui.LabeledEdit5Label),
        static_cast<QWidget*>(ui.LabeledEdit5)}) {
    anchors->Add(widget, groupBox1, kLeftColumnWider, A::kStretches);
  }
  anchors->Add(ui.GroupBox2, groupBox1, kRightColumnWider, A::kMoves);
  for (QWidget* button : {static_cast<QWidget*>(ui.Locate), static_cast<QWidget*>(ui.Apply),
                          static_cast<QWidget*>(ui.Preview), static_cast<QWidget*>(ui.Recipe),
                          static_cast<QWidget*>(ui.Save)}) {
    anchors->Add(button, groupBox1, A::kMoves, A::kMoves);
  }

  const QSize groupBox2(365, 132);
  for (QWidget* widget :
       {static_cast<QWidget*>(ui.LabeledEdit6Label), static_cast<QWidget*>(ui.LabeledEdit6),
        static_cast<QWidget*>(ui.LabeledEdit7Label), static_cast<QWidget*>(ui.LabeledEdit7)}) {
    anchors->Add(widget, groupBox2, A::kStretches, A::kStretches);
  }
  constexpr A::Shares kCentred{0.5, 0.5};
  anchors->Add(ui.Label1, groupBox2, kCentred, kCentred);

  for (QLineEdit* edit : {ui.LabeledEdit1, ui.LabeledEdit2, ui.LabeledEdit3, ui.LabeledEdit4,
                          ui.LabeledEdit5, ui.LabeledEdit6, ui.LabeledEdit7}) {
    edit->setMinimumWidth(kFieldMinimum);
  }
  // Innermost first: a group box's minimum counts in its parent's.
  ui.GroupBox2->setMinimumWidth(anchors->MinimumWidth(*ui.GroupBox2));
  ui.GroupBox1->setMinimumWidth(anchors->MinimumWidth(*ui.GroupBox1));
  ui.Panel2->setMinimumSize(anchors->MinimumWidth(*ui.Panel2), panel2.height());
}

void SetUpSplitters(Ui::TForm22& ui) {
  for (QSplitter* splitter :
       {static_cast<QSplitter*>(ui.Splitter1), static_cast<QSplitter*>(ui.Splitter2)}) {
    // The panel being resized may collapse; the one that fills the rest keeps its minimum.
    splitter->setCollapsible(0, true);
    splitter->setCollapsible(1, false);
  }
  ui.Splitter1->setCursor(Qt::SizeVerCursor);
  // The list and the editor at least as large as they are whole, scroll bars and all.
  for (QWidget* panel : {static_cast<QWidget*>(ui.Panel3), static_cast<QWidget*>(ui.Panel4)}) {
    panel->setMinimumSize(panel->minimumSizeHint().expandedTo(QSize(kPanelMinimum, kPanelMinimum)));
  }
  // The top panel no lower than its fields' panel shows every control whole.
  ui.Panel1->setMinimumHeight(ui.Panel2->minimumHeight());
  ui.Splitter1->setStretchFactor(0, 0);
  ui.Splitter1->setStretchFactor(1, 1);
  ui.Splitter2->setStretchFactor(0, 1);
  ui.Splitter2->setStretchFactor(1, 1);
  ui.Splitter1->setSizes({284, 422});
  ui.Splitter2->setSizes({657, 402});
}

}  // namespace

void LayOutForm22(Ui::TForm22& ui) {
  AnchorControls(ui);
  SetUpSplitters(ui);
}

}  // namespace vyx
