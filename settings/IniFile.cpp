#include "IniFile.h"

#include <optional>
#include <system_error>

#include "FileErrors.h"
#include "IniDocument.h"
#include "IniEncoding.h"
#include "InputFile.h"
#include "ReplacementFile.h"

namespace vyx {
namespace {

// Throws what the file access throws.
IniText ReadSettingsText(const std::filesystem::path& file) {
  InputFile input(file);
  const FileBytes bytes = input.ReadAll();
  return DecodeIni(std::string_view(bytes.data(), bytes.size()));
}

}  // namespace

EIniFileException::EIniFileException(const std::filesystem::path& file)
    : Exception("Unable to write to " + FullPathName(file)) {}

TIniFile::TIniFile(std::filesystem::path file) : file_(std::move(file)) {}

std::u16string TIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                    std::u16string_view defaultValue) const {
  if (!file_.empty()) {
    try {
      const IniDocument document(ReadSettingsText(file_).text);
      if (std::optional<std::u16string> value = document.Value(section, key)) {
        return std::move(*value);
      }
    } catch (const Exception&) {
      // A settings file that cannot be read is treated like a missing one.
    }
  }
  return std::u16string(defaultValue);
}

void TIniFile::WriteString(std::u16string_view section, std::u16string_view key,
                           std::u16string_view value) {
  const KeyValue one[] = {{key, value}};
  WriteStrings(section, one);
}

void TIniFile::WriteStrings(std::u16string_view section, std::span<const KeyValue> values) {
  if (file_.empty()) {
    throw EIniFileException(file_);
  }
  try {
    std::error_code error;
    const bool exists = std::filesystem::exists(file_, error);
    if (error) {
      throw EIniFileException(file_);
    }
    // A file that is there but cannot be read must not be replaced by one that holds only this key.
    const IniText current = exists ? ReadSettingsText(file_) : IniText{};
    IniDocument document(current.text);
    for (const KeyValue& keyValue : values) {
      document.SetValue(section, keyValue.key, keyValue.value);
    }
    const std::string bytes = EncodeIni(current, document.Text());
    ReplacementFile replacement(file_);
    replacement.Write(bytes);
    replacement.Commit();
  } catch (const EIniFileException&) {
    throw;
  } catch (const Exception&) {
    throw EIniFileException(file_);
  }
}

}  // namespace vyx
