#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "LineChange.h"
#include "ReadableFile.h"
#include "SubstringSearch.h"
#include "TextFileWriter.h"

namespace vyx {

// The text being worked on, as an ordered list of lines of UTF-16 code units without their line
// breaks, indexed from 0. Where the lines live is up to the subclass: in the window they are the
// editor's own buffer, elsewhere a MemoryLineDocument. Everything that reads or changes lines
// (loading, saving, locating, applying) goes through this class, so it works the same on both.
class LineDocument {
 public:
  virtual ~LineDocument() = default;
  LineDocument(const LineDocument&) = delete;
  LineDocument& operator=(const LineDocument&) = delete;

  int Count() const { return LineCount(); }

  // The line's text; an index outside 0 to Count() - 1 gives the empty text.
  std::u16string Get(int index) const;

  // Get without a copy where the storage allows it, for walks over many lines. The view is
  // valid until the document changes or scratch is used again.
  std::u16string_view Read(int index, std::u16string& scratch) const;

  // The line's text as an unchanging copy for work that keeps lines, such as a plan of Apply; an
  // index outside the lines gives the empty text. A storage may hand the same copy to everyone
  // who still holds it.
  std::shared_ptr<const std::u16string> Share(int index) const;

  // The line as well-formed UTF-8 (a lone surrogate as U+FFFD), which is what files hold.
  std::string_view ReadUtf8(int index, std::string& scratch) const;

  // Lines first, first + 1, ... as the storage keeps them in one piece (see StoredLines), for a
  // save; no lines (also for a line outside the document) where it keeps line first otherwise,
  // and then ReadUtf8 gives it. The view is valid until the document changes.
  StoredLines ReadStoredLines(int first) const;

  // The first line from `from` up to `to` (not included) whose UTF-8, as ReadUtf8 gives it,
  // contains the text; `to` when none does. Where the storage allows, the lines are searched in
  // one run instead of one by one.
  int FindLine(int from, int to, const SubstringSearch& text) const;

  // Replaces the line at index, or appends a line when index is Count(). Any other index
  // throws ESynEditStringList. The text is stored as given: not split, not trimmed.
  void Put(int index, std::u16string_view text);

  // Put(index, Spliced(now, change)) for a line whose text is now: a storage that keeps a line
  // in another form can make the change in that form instead of rewriting the whole line.
  void PutChange(int index, std::u16string_view now, const LineChange& change);

  // Removes all lines; on an empty document it does nothing at all.
  void Clear();

  // Changes whenever a line may have changed, so that work planned on the lines as they were
  // can tell that they are no longer so. Only compared for equality.
  virtual std::uint64_t Revision() const { return revision_; }

  // Update brackets nest. The outermost BeginUpdate and EndUpdate tell the subclass that a
  // batch of changes begins and ends; changes inside take effect at once.
  void BeginUpdate();
  void EndUpdate();

  // Replaces all lines by the file's, or throws and keeps every line as it was. Returns the
  // file's identity as it was opened, for a later save to check that nobody changed it. A file
  // whose last save was interrupted (InterruptedSave.h) is not read: EInterruptedSave says so,
  // until RestoreInterruptedSave or KeepInterruptedSave has dealt with it. A file that changed
  // while it was read (EChangedWhileReading from LoadText) is read again, up to four reads in
  // 0.7 s; then that failure passes on.
  FileIdentity LoadFromFile(const std::filesystem::path& path);
  // The same from a file opened already.
  FileIdentity LoadFrom(ReadableFile& file);

  // Writes the lines to the file: byte-order mark, UTF-8, CR LF between lines. The old file
  // is replaced only once the new content is completely on the disk. With an expected
  // identity, a file that no longer has it is left alone and EFileChanged is thrown. Returns
  // the written file's identity.
  FileIdentity SaveToFile(const std::filesystem::path& path,
                          const std::optional<FileIdentity>& expected = std::nullopt) const;

  // The bytes SaveToFile writes, appended to out in one piece, for a caller that writes the file
  // itself (a run over many small files).
  void AppendFileBytes(std::string& out) const;

 protected:
  LineDocument() = default;

  virtual int LineCount() const = 0;
  virtual std::u16string_view LineText(int index, std::u16string& scratch) const = 0;
  // By default a copy of LineText's.
  virtual std::shared_ptr<const std::u16string> SharedLineText(int index) const;
  // By default through LineText; storages that hold UTF-8 can hand out their bytes instead.
  virtual std::string_view LineUtf8(int index, std::string& scratch) const;
  // By default line by line through LineUtf8; called with 0 <= from < to <= Count().
  virtual int FindUtf8(int from, int to, const SubstringSearch& text) const;
  // By default none: saving then goes line by line.
  virtual StoredLines StoredRun(int /*first*/) const { return {}; }
  virtual void ReplaceLine(int index, std::u16string_view text) = 0;
  // By default ReplaceLine with the whole changed line.
  virtual void ChangeLine(int index, std::u16string_view now, const LineChange& change);
  virtual void AppendLine(std::u16string_view text) = 0;
  virtual void RemoveAllLines() = 0;
  // Replaces all lines by those of the opened file, or throws and keeps every line as it was:
  // also EChangedWhileReading, when the file changed while it was read (a reader asks the file
  // once it has read to its end, before it replaces anything).
  virtual void LoadText(ReadableFile& file) = 0;

  virtual void UpdateBegins() {}
  virtual void UpdateEnds() {}

 private:
  bool IsLine(int index) const { return index >= 0 && index < LineCount(); }

  int updateDepth_ = 0;
  std::uint64_t revision_ = 0;
  mutable SaveBuffers saveBuffers_;
};

// Holds an update bracket open for a scope, so that it is closed also when a failure passes.
class UpdateBracket {
 public:
  explicit UpdateBracket(LineDocument& document) : document_(document) { document_.BeginUpdate(); }
  ~UpdateBracket() { document_.EndUpdate(); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  LineDocument& document_;
};

}  // namespace vyx
