#include "EditorLoad.h"

#include <algorithm>

#include "EditorDocumentFill.h"
#include "LoadProgress.h"
#include "LongLineSplitter.h"
#include "PiecewiseTextReader.h"
#include "TUSynPasSyn.h"

namespace vyx {
namespace {

// Room in the new document for the first edits as well: growing a large buffer later holds up
// the first key.
constexpr std::size_t kEditingRoom = std::size_t{1} << 20;

}  // namespace

EditorLoad::EditorLoad(const EditorCalls& maker, LoadProgress* progress)
    : maker_(maker), progress_(progress) {}

EditorLoad::Loaded EditorLoad::Read(ReadableFile& file) {
  PiecewiseTextReader text(file);
  const std::uint64_t fileBytes = file.Identity().size;
  // The reading runs only a few pieces ahead of the editor's taking them in, so the bytes read
  // tell how far the whole load has come.
  const auto waiting = [this, &text, fileBytes] {
    if (progress_ != nullptr) {
      progress_->Loaded(std::min(text.PieceBytesRead(), fileBytes), fileBytes);
    }
  };
  EditorDocumentFill fill(maker_, static_cast<std::size_t>(fileBytes) + kEditingRoom);
  LongLineSplitter splitter(static_cast<std::size_t>(TUSynPasSyn::kLongLineBytes));
  for (std::string_view piece = text.NextPiece(); !piece.empty(); piece = text.NextPiece()) {
    std::string pane = fill.SpareText();
    pane.reserve(piece.size());
    splitter.Add(piece, text.PieceLongestLine(), pane);
    fill.Add(std::move(pane), waiting);
    waiting();
  }
  std::string rest;
  splitter.End(rest);
  fill.Add(std::move(rest), waiting);
  Loaded loaded;
  loaded.document = fill.Finish(waiting);
  loaded.held = std::move(splitter.Held());
  loaded.noLines = text.LineCount() == 0;
  return loaded;
}

}  // namespace vyx
