/*
 * Works out the running executable's folder once and keeps it for the process.
 * ApplicationDirectory first runs InitApplicationDirectory, which cuts the name from
 * ModuleFileName with DirectoryPart under a once_flag, so concurrent first callers wait for the
 * one result and later calls just read it.
 */
#include "AppDir.h"

#include <mutex>

namespace vyx {
namespace {

template <typename Char>
std::basic_string<Char> DirectoryPartOf(std::basic_string_view<Char> fileName,
                                        std::basic_string_view<Char> separators) {
  const std::size_t last = fileName.find_last_of(separators);
  std::basic_string<Char> directory;
  if (last != std::basic_string_view<Char>::npos) {
    directory = fileName.substr(0, last + 1);
  }
  // "C:x.exe" is cut to "C:", which ends with a separator but not the first one, so a backslash is
  // added.
  if (directory.empty() || directory.back() != separators.front()) {
    directory += separators.front();
  }
  return directory;
}

std::filesystem::path& StoredDirectory() {
  static std::filesystem::path directory;
  return directory;
}

}  // namespace

std::u16string DirectoryPart(std::u16string_view fileName, std::u16string_view separators) {
  return DirectoryPartOf(fileName, separators);
}

std::string DirectoryPart(std::string_view fileName, std::string_view separators) {
  return DirectoryPartOf(fileName, separators);
}

std::u16string WithoutLongPathPrefix(std::u16string_view fileName) {
  constexpr std::u16string_view kPrefix = u"\\\\?\\";
  std::u16string name(fileName);
  const std::size_t at = name.find(kPrefix);
  if (at != std::u16string::npos) {
    name.erase(at, kPrefix.size());
  }
  return name;
}

void InitApplicationDirectory() {
  static std::once_flag computed;
  std::call_once(computed, [] {
    const SystemFileName name = ModuleFileName();
    // DirectoryPart would turn an empty name into a lone separator, which is the root folder.
    if (!name.empty()) {
      StoredDirectory() = DirectoryPart(name, kDirectorySeparators);
    }
  });
}

const std::filesystem::path& ApplicationDirectory() {
  InitApplicationDirectory();
  return StoredDirectory();
}

}  // namespace vyx
