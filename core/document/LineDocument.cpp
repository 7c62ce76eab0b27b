#include "LineDocument.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "Exception.h"
#include "InputFile.h"
#include "InterruptedSave.h"
#include "TextFileWriter.h"
#include "Utf8.h"

namespace vyx {

std::u16string LineDocument::Get(int index) const {
  std::u16string scratch;
  return std::u16string(Read(index, scratch));
}

std::u16string_view LineDocument::Read(int index, std::u16string& scratch) const {
  if (!IsLine(index)) {
    return {};
  }
  return LineText(index, scratch);
}

std::shared_ptr<const std::u16string> LineDocument::Share(int index) const {
  if (!IsLine(index)) {
    return std::make_shared<const std::u16string>();
  }
  return SharedLineText(index);
}

std::shared_ptr<const std::u16string> LineDocument::SharedLineText(int index) const {
  // Read into the copy itself where the storage converts the line anyway: of a line of many
  // megabytes a second copy costs as much as the conversion.
  std::u16string text;
  const std::u16string_view read = LineText(index, text);
  if (read.data() == text.data() && read.size() == text.size()) {
    return std::make_shared<const std::u16string>(std::move(text));
  }
  return std::make_shared<const std::u16string>(read);
}

std::string_view LineDocument::ReadUtf8(int index, std::string& scratch) const {
  if (!IsLine(index)) {
    return {};
  }
  return LineUtf8(index, scratch);
}

StoredLines LineDocument::ReadStoredLines(int first) const {
  if (!IsLine(first)) {
    return {};
  }
  return StoredRun(first);
}

int LineDocument::FindLine(int from, int to, const SubstringSearch& text) const {
  from = std::max(from, 0);
  to = std::min(to, LineCount());
  if (from >= to) {
    return to;
  }
  return FindUtf8(from, to, text);
}

int LineDocument::FindUtf8(int from, int to, const SubstringSearch& text) const {
  std::string scratch;
  for (int index = from; index < to; ++index) {
    if (text.FindIn(LineUtf8(index, scratch)) != SubstringSearch::npos) {
      return index;
    }
  }
  return to;
}

std::string_view LineDocument::LineUtf8(int index, std::string& scratch) const {
  std::u16string text;
  scratch.clear();
  AppendUtf8(LineText(index, text), scratch);
  return scratch;
}

void LineDocument::Put(int index, std::u16string_view text) {
  const int count = LineCount();
  if (index < 0 || index > count) {
    throw ESynEditStringList(index);
  }
  UpdateBracket bracket(*this);
  ++revision_;
  if (index == count) {
    AppendLine(text);
  } else {
    ReplaceLine(index, text);
  }
}

void LineDocument::PutChange(int index, std::u16string_view now, const LineChange& change) {
  if (!IsLine(index)) {
    throw ESynEditStringList(index);
  }
  UpdateBracket bracket(*this);
  ++revision_;
  ChangeLine(index, now, change);
}

void LineDocument::ChangeLine(int index, std::u16string_view now, const LineChange& change) {
  ReplaceLine(index, Spliced(now, change));
}

void LineDocument::Clear() {
  if (LineCount() == 0) {
    return;
  }
  UpdateBracket bracket(*this);
  ++revision_;
  RemoveAllLines();
}

void LineDocument::BeginUpdate() {
  if (++updateDepth_ == 1) {
    UpdateBegins();
  }
}

void LineDocument::EndUpdate() {
  if (updateDepth_ == 0) {
    return;  // an EndUpdate without its BeginUpdate must not open the count to negatives
  }
  if (--updateDepth_ == 0) {
    UpdateEnds();
  }
}

FileIdentity LineDocument::LoadFromFile(const std::filesystem::path& path) {
  // Such a file may be part new, part old: it is not shown until the user has chosen.
  RefuseInterruptedSave(path);
  // A file that another program changed while it was read may have given a text it never had:
  // it is read anew, after a pause that lets the other program finish, a few times.
  constexpr int kReads = 4;
  for (int read = 1;; ++read) {
    try {
      InputFile file(path);
      return LoadFrom(file);
    } catch (const EChangedWhileReading&) {
      if (read == kReads) {
        throw;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50 << read));
  }
}

FileIdentity LineDocument::LoadFrom(ReadableFile& file) {
  UpdateBracket bracket(*this);
  ++revision_;
  LoadText(file);
  return file.LoadedIdentity();
}

namespace {

// The document's lines as a save takes them.
class DocumentLines final : public LinesToWrite {
 public:
  explicit DocumentLines(const LineDocument& document) : document_(document) {}
  int Count() const override { return document_.Count(); }
  StoredLines ReadStoredLines(int first) const override { return document_.ReadStoredLines(first); }
  std::string_view ReadUtf8(int index, std::string& scratch) const override {
    return document_.ReadUtf8(index, scratch);
  }

 private:
  const LineDocument& document_;
};

}  // namespace

void LineDocument::AppendFileBytes(std::string& out) const {
  AppendTextFileBytes(DocumentLines(*this), out);
}

FileIdentity LineDocument::SaveToFile(const std::filesystem::path& path,
                                      const std::optional<FileIdentity>& expected) const {
  return WriteTextFile(DocumentLines(*this), path, expected, saveBuffers_);
}

}  // namespace vyx
