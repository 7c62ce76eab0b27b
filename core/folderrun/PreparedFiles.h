#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "FileIdentity.h"
#include "RecipeRun.h"
#include "ReplacementFile.h"

namespace vyx {

// One file of a run as far as it can go before the files are put in place: its report, and the
// new content written beside its target, waiting to be committed.
struct PreparedFile {
  FileRunReport report;
  bool loaded = false;
  std::unique_ptr<ReplacementFile> replacement;
  std::filesystem::path target;
  std::optional<FileIdentity> expected;
};

// Prepares the files of a run on worker threads, at most a few ahead of the one who takes them,
// and hands them out in order, so that what the run reports and writes is the same as one file
// after the other. With one worker, each file is prepared when it is taken, on the taker's
// thread. Memory holds the texts of the files being prepared, one per worker, and the reports of
// those waiting to be taken.
class PreparedFiles {
 public:
  using Prepare = std::function<PreparedFile(std::size_t index)>;

  PreparedFiles(std::size_t count, unsigned workers, Prepare prepare);
  // Waits for the files being prepared; those not taken are thrown away with their contents.
  ~PreparedFiles();
  PreparedFiles(const PreparedFiles&) = delete;
  PreparedFiles& operator=(const PreparedFiles&) = delete;

  // Files are taken in order, each once.
  PreparedFile Take(std::size_t index);

 private:
  void Work();

  std::size_t count_;
  Prepare prepare_;
  std::vector<std::optional<PreparedFile>> ready_;
  std::size_t next_ = 0;   // the next file to prepare
  std::size_t taken_ = 0;  // the files before it were taken
  // A prepared file waiting to be taken holds its report, not its text, so the workers may be
  // far ahead: a worker on one of the few large files must not hold the other back.
  static constexpr std::size_t kAhead = 64;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};

}  // namespace vyx
