#include "LongLineSplitter.h"

#include <algorithm>

#include "Utf8.h"

namespace vyx {

void LongLineSplitter::Add(std::string_view piece, std::size_t longest, std::string& pane) {
  if (long_ != nullptr || longest > longLine_) {
    AddLineByLine(piece, pane);
    return;
  }
  // Short lines only: all up to the last break goes to the pane at once.
  const std::size_t lastBreak = piece.rfind('\n');
  if (lastBreak == std::string_view::npos) {
    head_.append(piece);
    return;
  }
  pane.append(head_);
  head_.clear();
  pane.append(piece.substr(0, lastBreak + 1));
  line_ += static_cast<int>(std::count(piece.begin(), piece.begin() + lastBreak + 1, '\n'));
  head_.assign(piece.substr(lastBreak + 1));
}

void LongLineSplitter::AddLineByLine(std::string_view piece, std::string& pane) {
  while (!piece.empty()) {
    const std::size_t lineBreak = piece.find('\n');
    const std::string_view part = piece.substr(0, lineBreak);
    if (long_ != nullptr) {
      long_->append(part);
    } else if (head_.size() + part.size() > longLine_) {
      long_ = std::make_shared<std::string>(std::move(head_));
      head_.clear();
      long_->append(part);
      pane.append(*long_, 0, Utf8CutLength(*long_, longLine_));
    } else if (lineBreak == std::string_view::npos) {
      head_.append(part);
    } else {
      pane.append(head_);
      head_.clear();
      pane.append(part);
    }
    if (lineBreak == std::string_view::npos) {
      return;
    }
    if (long_ != nullptr) {
      held_[line_] = std::move(long_);
      long_.reset();
    }
    pane.push_back('\n');
    ++line_;
    piece.remove_prefix(lineBreak + 1);
  }
}

void LongLineSplitter::End(std::string& pane) {
  if (long_ != nullptr) {
    held_[line_] = std::move(long_);
    long_.reset();
  }
  pane.append(head_);
  head_.clear();
}

}  // namespace vyx
