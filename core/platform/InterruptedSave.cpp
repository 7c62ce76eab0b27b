#include "InterruptedSave.h"

#include <algorithm>
#include <string_view>

#include "ContentHash.h"
#include "DecimalText.h"
#include "FileErrors.h"
#include "Utf8.h"

namespace vyx {
namespace {

using Name = std::filesystem::path::string_type;
using Unit = Name::value_type;

constexpr std::size_t kLongestNamePart = 200;

Name Literal(std::string_view ascii) {
  return Name(ascii.begin(), ascii.end());
}

// How many of the name's first units, at most limit, end before a character starts: a Linux
// name in UTF-8, a Windows one in UTF-16.
[[maybe_unused]] std::size_t CutLength(const std::string& name, std::size_t limit) {
  return Utf8CutLength(name, limit);
}

[[maybe_unused]] std::size_t CutLength(const std::wstring& name, std::size_t limit) {
  const bool lowSurrogate = limit < name.size() && name[limit] >= 0xDC00 && name[limit] <= 0xDFFF;
  return lowSurrogate ? limit - 1 : std::min(limit, name.size());
}

// The name itself where it is short enough; else its start and a hash of all of it.
Name Stem(const Name& name) {
  if (name.size() <= kLongestNamePart) {
    return name;
  }
  ContentHash hash;
  hash.Add(
      std::string_view(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(Unit)));
  std::string digits = "~";
  for (int shift = 60; shift >= 0; shift -= 4) {
    digits += "0123456789abcdef"[(hash.Value() >> shift) & 0xF];
  }
  return name.substr(0, CutLength(name, kLongestNamePart)) + Literal(digits);
}

}  // namespace

EInterruptedSave::EInterruptedSave(const std::filesystem::path& file, std::filesystem::path backup)
    : EStreamError("A save of " + FullPathName(file) + " was interrupted."),
      backup_(std::move(backup)) {}

std::filesystem::path BackupFileName(const std::filesystem::path& fileName) {
  return Literal(".") + Stem(fileName.native()) + Literal(".vyx-backup");
}

std::filesystem::path KeptBackupFileName(const std::filesystem::path& fileName, int number) {
  Name kept = Stem(fileName.native()) + Literal(".before-interrupted-save");
  if (number > 1) {
    kept += Literal("-" + DecimalText(number));
  }
  return kept;
}

void RefuseInterruptedSave(const std::filesystem::path& file) {
  if (std::optional<std::filesystem::path> backup = FindInterruptedSave(file)) {
    throw EInterruptedSave(file, std::move(*backup));
  }
}

}  // namespace vyx
