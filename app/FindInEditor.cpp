#include "FindInEditor.h"

#include "DocumentSearch.h"
#include "EditorLineDocument.h"
#include "TFindBar.h"
#include "TUSynMemo.h"

namespace vyx {
namespace {

// Longer selections are rather the text to search in than the text to find.
constexpr long kLongestOpenedText = 256;

}  // namespace

FindInEditor::FindInEditor(TFindBar& bar, TUSynMemo& memo, QObject* parent)
    : QObject(parent), bar_(bar), memo_(memo) {
  connect(&bar_, &TFindBar::NextWanted, this, &FindInEditor::Next);
  connect(&bar_, &TFindBar::PreviousWanted, this, &FindInEditor::Previous);
  connect(&bar_, &TFindBar::Closed, &memo_, [this] { memo_.setFocus(Qt::OtherFocusReason); });
}

void FindInEditor::Open() {
  const EditorCalls editor = memo_.Calls();
  const long start = editor.SelectionStart();
  const long end = editor.SelectionEnd();
  QString selected;
  if (start < end && end - start <= kLongestOpenedText &&
      editor.LineOf(start) == editor.LineOf(end)) {
    std::string scratch;
    const std::string_view bytes = editor.TextRange(start, end, scratch);
    selected = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  bar_.Open(selected);
}

void FindInEditor::Next() {
  Find(true);
}

void FindInEditor::Previous() {
  Find(false);
}

void FindInEditor::Find(bool forward) {
  const QString text = bar_.Text();
  if (text.isEmpty()) {
    Open();
    return;
  }
  const EditorCalls editor = memo_.Calls();
  const long position = forward ? editor.SelectionEnd() : editor.SelectionStart();
  const long line = editor.LineOf(position);
  const TextPlace from{static_cast<int>(line),
                       static_cast<std::size_t>(position - editor.LineStart(line))};
  const DocumentSearch search(text.toStdString(), bar_.MatchCase());
  const std::optional<FoundText> found =
      forward ? search.Next(memo_.Lines(), from) : search.Previous(memo_.Lines(), from);
  bar_.ShowFound(found.has_value());
  if (!found) {
    return;
  }
  // A line held outside the buffer shows only its start there: the selection ends with it.
  const long start = editor.LineStart(found->line);
  const long end = editor.LineEnd(found->line);
  const long matchStart = start + static_cast<long>(found->start);
  editor.Select(std::min(matchStart, end),
                std::min(matchStart + static_cast<long>(found->length), end));
}

}  // namespace vyx
