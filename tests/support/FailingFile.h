#pragma once

#include <cstdint>
#include <filesystem>

#include "InputFile.h"

namespace vyx::testing {

// A file on the disk whose reads fail with EReadError from a given byte on, in one read-through
// of it (the first begins with the first read after the opening, the next one with the first
// read after a Rewind): a disk or a share that goes away while a load reads.
class FailingFile final : public ReadableFile {
 public:
  FailingFile(const std::filesystem::path& path, int failingReadThrough, std::uint64_t failAt)
      : file_(path), failingReadThrough_(failingReadThrough), failAt_(failAt) {}

  const FileIdentity& Identity() const override { return file_.Identity(); }
  FileBytes ReadAll() override;
  void Rewind() override;
  std::size_t ReadSome(char* into, std::size_t room) override;
  void CheckUnchangedSinceOpened() const override { file_.CheckUnchangedSinceOpened(); }
  FileIdentity LoadedIdentity() const override { return file_.LoadedIdentity(); }

 private:
  InputFile file_;
  int failingReadThrough_;
  std::uint64_t failAt_;
  int readThrough_ = 0;
  bool reading_ = false;
  std::uint64_t position_ = 0;
};

}  // namespace vyx::testing
