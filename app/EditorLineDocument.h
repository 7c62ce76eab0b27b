#pragma once

#include <memory>
#include <string>

#include "HeldLongLines.h"
#include "LineDocument.h"

namespace vyx {

class LoadProgress;
class TUSynMemo;

// The line document whose lines are the editor's own buffer, so that Locate, Apply, Load and
// Save see exactly what the user sees, with no second copy. The buffer ends each line with LF.
//
// Every change made here is the program's: it raises no change event. Load and Clear empty the
// undo history; the changes of one batch (an update bracket, such as one Apply) are one undo
// step, so the user's earlier edits stay in the history at the right positions.
//
// The buffer can hold neither a line break inside a line nor a lone surrogate: a text put with
// one of these gets U+FFFD in its place, which is also what saving writes for a lone surrogate.
//
// A line that a load finds too long for the pane is held outside the buffer (HeldLongLines), and
// the document reads, searches, changes and saves the held bytes. While it holds such a line the
// user cannot type in the pane, so the stand-in never differs from the held line's start; each
// change of a held line is an undo step of the editor's own history, which takes back the held
// bytes with the stand-in.
class EditorLineDocument : public LineDocument {
 public:
  explicit EditorLineDocument(TUSynMemo& memo);

  // Empties the document, also the histories and the view when it is empty already.
  void Reset();

  // The index of the first line that the pane shows only in part (see TUSynPasSyn) as the last
  // load left it, or -1 when there is none.
  int FirstLongLineAtLoad() const { return firstLongLine_; }

  // Told, while a file is loaded, how far the load has come; null: no one is told.
  void SetLoadProgress(LoadProgress* progress) { loadProgress_ = progress; }

  // Whether a line of the loaded text is held outside the buffer; then the user cannot type in
  // the pane.
  bool HoldsLongLines() const { return !held_.Empty(); }

  // The editor takes back (undone) or brings again a step of its history that was a change of a
  // held line.
  void HistoryStepOfHeldLine(long token, bool undone) { held_.HistoryStep(token, undone); }

  // Also changes with the user's edits, undo and redo, which reach the buffer directly.
  std::uint64_t Revision() const override;

 protected:
  int LineCount() const override;
  std::u16string_view LineText(int index, std::u16string& scratch) const override;
  std::shared_ptr<const std::u16string> SharedLineText(int index) const override;
  std::string_view LineUtf8(int index, std::string& scratch) const override;
  int FindUtf8(int from, int to, const SubstringSearch& text) const override;
  StoredLines StoredRun(int first) const override;
  void ReplaceLine(int index, std::u16string_view text) override;
  void ChangeLine(int index, std::u16string_view now, const LineChange& change) override;
  void AppendLine(std::u16string_view text) override;
  void RemoveAllLines() override;
  void LoadText(ReadableFile& file) override;
  void UpdateBegins() override;
  void UpdateEnds() override;

 private:
  // Caret in (line, display column), which stays where it is when the lines around it change.
  struct CaretPlace {
    long line = 0;
    long column = 0;
  };

  void SettleNewText(bool noLines);
  void ChangeBufferLine(int index, std::u16string_view now, const LineChange& change);
  void HoldChangedLine(int index, HeldLongLines::Bytes bytes);
  // FindUtf8 over lines that are all in the buffer.
  int FindInBuffer(int from, int to, const SubstringSearch& text) const;

  void MoveToTopLeft();
  void EmptyHistories();
  long Length() const;

  TUSynMemo& memo_;
  // An empty buffer is either no lines at all or one empty line; the editor can't tell them apart.
  bool noLines_ = true;
  int firstLongLine_ = -1;
  CaretPlace caret_;
  bool undoGroupOpen_ = false;
  HeldLongLines held_;
  LoadProgress* loadProgress_ = nullptr;
  mutable std::string utf8Scratch_;  // for LineText, so that a walk over the lines allocates once
};

}  // namespace vyx
