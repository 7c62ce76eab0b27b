#pragma once

#include <map>
#include <string>

#include "LineDocument.h"

namespace vyx {

// The lines of another document with every change kept apart, so that work can be tried on the
// loaded text, and what it would do shown, without touching it (or its undo history). Lines that
// did not change are read from the other document where they are; searches run over it in one
// go and look at the changed lines apart. It holds as many lines as the other document: work
// that adds or removes lines, or loads a file, cannot be tried on it (ESynEditStringList).
class TrialLineDocument : public LineDocument {
 public:
  // The other document must outlive this one and not change while it is used.
  explicit TrialLineDocument(const LineDocument& base) : base_(base) {}

  struct ChangedLine {
    std::u16string text;
    std::string utf8;
  };
  // The changed lines by index, each with its text as it stands here now.
  const std::map<int, ChangedLine>& Changed() const { return changed_; }

 protected:
  int LineCount() const override { return base_.Count(); }
  std::u16string_view LineText(int index, std::u16string& scratch) const override;
  std::shared_ptr<const std::u16string> SharedLineText(int index) const override;
  std::string_view LineUtf8(int index, std::string& scratch) const override;
  int FindUtf8(int from, int to, const SubstringSearch& text) const override;
  void ReplaceLine(int index, std::u16string_view text) override;
  void AppendLine(std::u16string_view text) override;
  void RemoveAllLines() override;
  void LoadText(ReadableFile& file) override;

 private:
  const LineDocument& base_;
  std::map<int, ChangedLine> changed_;
};

}  // namespace vyx
