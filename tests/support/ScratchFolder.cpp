#include "ScratchFolder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "PathText.h"

namespace vyx::testing {

ScratchFolder::ScratchFolder() {
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "vyx-test-";
    for (int i = 0; i < 8; ++i) {
      name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
    }
    // create_directory is false, without an error, when the name is taken.
    if (std::filesystem::create_directory(parent / name)) {
      path_ = parent / name;
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Tests may leave read-only files and folders behind: give rights back before removing.
  // Stepped with an error code: a destructor must not throw, also where a name is too long.
  for (std::filesystem::recursive_directory_iterator entry(path_, ignored), end; entry != end;
       entry.increment(ignored)) {
    std::filesystem::permissions(
        entry->path(), std::filesystem::perms::owner_all,
        std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

int ScratchFolder::FileCount() const {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) {
    ++count;
  }
  return count;
}

// File streams take the path itself, so names in any script work on Windows too.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("cannot read " + PathText(path));
  }
  std::string bytes;
  char buffer[65536];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  return bytes;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
    throw std::runtime_error("cannot write " + PathText(path));
  }
}

}  // namespace vyx::testing
