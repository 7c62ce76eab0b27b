#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "Exception.h"

namespace vyx {

class EIniFileException : public Exception {
 public:
  // "Unable to write to " and the file's full path.
  explicit EIniFileException(const std::filesystem::path& file);
};

// A settings file of sections and keys (see IniDocument for how its lines are read). Nothing is
// cached: every read and every write goes to the file when it is asked for, so making the
// object touches nothing on the disk.
//
// The file is read as Windows reads it (IniEncoding): UTF-16 after its byte-order mark, UTF-8
// with or without one, else Windows-1252. A write keeps the file's encoding and every byte of
// what it does not change; a new file is UTF-8 without a mark.
class TIniFile {
 public:
  explicit TIniFile(std::filesystem::path file);

  const std::filesystem::path& FileName() const { return file_; }

  // The key's value, whole; the default when the file cannot be read or the section or the key
  // is absent. A key that is present but empty gives the empty text. Never throws for the file.
  std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultValue) const;

  // Stores the value under the key (see IniDocument::SetValue), creating the file and the
  // section when missing; every other line of the file stays as it was. The new content is
  // written beside the file and put in its place only when complete, so a failure leaves the
  // old file whole. Throws EIniFileException when the file cannot be read or written; the
  // folder is not created.
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);

  struct KeyValue {
    std::u16string_view key;
    std::u16string_view value;
  };
  // WriteString for several keys of one section, in order, with one read and one write of the
  // file: all of them are stored, or (on a failure) none.
  void WriteStrings(std::u16string_view section, std::span<const KeyValue> values);

 private:
  std::filesystem::path file_;
};

}  // namespace vyx
