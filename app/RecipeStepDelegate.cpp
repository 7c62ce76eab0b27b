#include "RecipeStepDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "RecipeStepsModel.h"
#include "SingleLineText.h"

namespace vyx {
namespace {

// The end cell's editor: an end text, or the check box that makes the block end at its closing
// bracket instead.
class EndEditor : public QWidget {
 public:
  explicit EndEditor(QWidget* parent)
      : QWidget(parent),
        bracket_(new QCheckBox(QStringLiteral("closing bracket"), this)),
        text_(new QLineEdit(this)) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(text_, 1);
    layout->addWidget(bracket_);
    bracket_->setObjectName(QStringLiteral("EndAtBracket"));
    text_->setObjectName(QStringLiteral("EndText"));
    text_->setValidator(new SingleLineValidator(text_));
    connect(bracket_, &QCheckBox::toggled, text_, &QWidget::setDisabled);
    setFocusProxy(text_);
  }

  void Set(bool atBracket, const QString& text) {
    bracket_->setChecked(atBracket);
    text_->setText(text);
    text_->setDisabled(atBracket);
  }
  bool AtBracket() const { return bracket_->isChecked(); }
  QString Text() const { return text_->text(); }

 private:
  QCheckBox* bracket_;
  QLineEdit* text_;
};

}  // namespace

QWidget* RecipeStepDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  switch (index.column()) {
    case RecipeStepsModel::ActionColumn: {
      auto* actions = new QComboBox(parent);
      actions->addItems(RecipeStepsModel::ActionNames());
      return actions;
    }
    case RecipeStepsModel::EndColumn:
      return new EndEditor(parent);
    case RecipeStepsModel::ExpectColumn: {
      auto* expect = new QLineEdit(parent);
      // A count of lines: 0 or more, and no more digits than the count can hold.
      expect->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,18}")), expect));
      return expect;
    }
    default: {
      QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
      if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setValidator(new SingleLineValidator(edit));
      }
      return editor;
    }
  }
}

void RecipeStepDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* actions = qobject_cast<QComboBox*>(editor)) {
    actions->setCurrentText(index.data(Qt::EditRole).toString());
  } else if (auto* end = dynamic_cast<EndEditor*>(editor)) {
    end->Set(index.data(RecipeStepsModel::BracketRole).toBool(),
             index.data(Qt::EditRole).toString());
  } else {
    QStyledItemDelegate::setEditorData(editor, index);
  }
}

void RecipeStepDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
  if (auto* actions = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, actions->currentText(), Qt::EditRole);
  } else if (auto* end = dynamic_cast<EndEditor*>(editor)) {
    if (auto* steps = qobject_cast<RecipeStepsModel*>(model)) {
      steps->SetEnd(index.row(), end->AtBracket(), end->Text());
    }
  } else {
    QStyledItemDelegate::setModelData(editor, model, index);
  }
}

// The end's editor needs room for its check box beside the text, more than a narrow cell has.
void RecipeStepDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
  QRect area = option.rect;
  if (index.column() == RecipeStepsModel::EndColumn) {
    area.setWidth(std::max(area.width(), editor->sizeHint().width()));
  }
  editor->setGeometry(area);
}

}  // namespace vyx
