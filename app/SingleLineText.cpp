/*
 * Cuts line breaks out of field texts by comparing the text before and after a change. The
 * validator remembers the edit's last text and uses it to tell an insertion from what surrounds
 * it.
 */
#include "SingleLineText.h"

#include <QLineEdit>
#include <algorithm>

namespace vyx {
namespace {

qsizetype FirstLineBreak(const QString& text, qsizetype from, qsizetype to) {
  for (qsizetype i = from; i < to; ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      return i;
    }
  }
  return -1;
}

}  // namespace

QString FirstLineOf(const QString& text) {
  const qsizetype lineBreak = FirstLineBreak(text, 0, text.size());
  return lineBreak < 0 ? text : text.left(lineBreak);
}

// From "abcd" to "abX\nYcd" the common prefix and suffix are 2 each, the insertion is "X\nY", and
// the result is "abXcd".
QString WithSingleLineInsertion(const QString& previous, const QString& proposed) {
  const qsizetype shorter = std::min(previous.size(), proposed.size());
  qsizetype prefix = 0;
  while (prefix < shorter && previous[prefix] == proposed[prefix]) {
    ++prefix;
  }
  qsizetype suffix = 0;
  // Stops at what the prefix left over, so the two never overlap: "aa" to "aaa" gives prefix 2 and
  // suffix 0.
  while (suffix < shorter - prefix &&
         previous[previous.size() - 1 - suffix] == proposed[proposed.size() - 1 - suffix]) {
    ++suffix;
  }
  const qsizetype insertedEnd = proposed.size() - suffix;
  const qsizetype lineBreak = FirstLineBreak(proposed, prefix, insertedEnd);
  if (lineBreak < 0) {
    // A break that was already there (a text set by the program) is cut off here too.
    return FirstLineOf(proposed);
  }
  return FirstLineOf(proposed.left(lineBreak) + proposed.mid(insertedEnd));
}

SingleLineValidator::SingleLineValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {
  accepted_ = edit_->text();
  // Follows texts set by the program too, as textChanged reports those as well.
  QObject::connect(edit_, &QLineEdit::textChanged, this,
                   [this](const QString& text) { accepted_ = text; });
}

QValidator::State SingleLineValidator::validate(QString& input, int& position) const {
  if (FirstLineBreak(input, 0, input.size()) >= 0) {
    input = WithSingleLineInsertion(accepted_, input);
    position = std::min<int>(position, static_cast<int>(input.size()));
  }
  return Acceptable;
}

}  // namespace vyx
