#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace vyx {

// What stands before the text's first CR or LF. The editor ends a line at either, so a field text
// holding one would split a line when applied and put every later result on the wrong line.
QString FirstLineOf(const QString& text);

// The edit's text after a change from previous to proposed, where the inserted part keeps only
// what stands before its first CR or LF; the text around the insertion stays.
QString WithSingleLineInsertion(const QString& previous, const QString& proposed);

// Keeps an edit single-line for typed, pasted and dropped text alike. Texts set by the program
// bypass validators, so pass those through FirstLineOf.
class SingleLineValidator : public QValidator {
 public:
  explicit SingleLineValidator(QLineEdit* edit);
  State validate(QString& input, int& position) const override;

 private:
  QLineEdit* edit_;
  QString accepted_;  // the edit's text before the change being validated
};

}  // namespace vyx
