#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vyx {

// The lines of a loaded text too long for the pane (TUSynPasSyn::kLongLineBytes), held here
// whole: the editor lays out a whole line at each paint and key, which on a line of many
// megabytes takes seconds. The editor's buffer holds only each one's start as its stand-in.
//
// Each change of a held line is a numbered step, which the editor's history names when it takes
// the step back or brings it again (HistoryStep), so that undo and redo restore the held bytes
// along with the stand-in.
class HeldLongLines {
 public:
  using Bytes = std::shared_ptr<const std::string>;
  using Lines = std::map<int, Bytes>;  // by line index

  // How much of a held line the buffer holds as its stand-in: up to the pane's limit, cut back
  // to the start of a character.
  static std::string_view StandIn(std::string_view line);

  bool Empty() const { return lines_.empty(); }
  // The first held line, or -1 when there is none.
  int First() const { return lines_.empty() ? -1 : lines_.begin()->first; }
  // The first held line from index on, or -1 when there is none.
  int NextFrom(int index) const;
  // The held bytes of the line, or null when it is in the buffer.
  const std::string* Find(int index) const;

  // The lines of a new text, with no history.
  void TakeOver(Lines lines);
  void Clear();
  // The steps recorded so far are forgotten, as the editor's history was emptied.
  void ForgetHistory() { steps_.clear(); }

  // Holds new bytes for the line (held or not before) and returns the step that records it.
  long Change(int index, Bytes bytes);
  // The editor takes back (undone) or brings again the step; a step from before the history was
  // last forgotten is let be.
  void HistoryStep(long step, bool undone);

  // The held line's text as UTF-16, made once for everyone who still holds it: a preview and the
  // Apply after it plan on the same line, and converting a line of many megabytes takes most of
  // the time of planning on it.
  std::shared_ptr<const std::u16string> SharedText(int index) const;

 private:
  struct Step {
    int line = 0;
    Bytes before;
    Bytes after;
  };

  Lines lines_;
  std::vector<Step> steps_;
  // The last text SharedText handed out, while someone holds it, and the bytes it was made from.
  mutable std::weak_ptr<const std::string> sharedFrom_;
  mutable std::weak_ptr<const std::u16string> sharedText_;
};

}  // namespace vyx
