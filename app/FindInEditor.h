#pragma once

#include <QObject>

namespace vyx {

class TFindBar;
class TUSynMemo;

// Finds the find bar's text in the editor's document and selects it: from the end of the
// selection onward, or from its start back, round the document's end.
class FindInEditor : public QObject {
 public:
  FindInEditor(TFindBar& bar, TUSynMemo& memo, QObject* parent);

  // Opens the bar; a selection within one line becomes the text to find.
  void Open();
  // Finds again; without a text to find, opens the bar instead.
  void Next();
  void Previous();

 private:
  void Find(bool forward);

  TFindBar& bar_;
  TUSynMemo& memo_;
};

}  // namespace vyx
