#include "BackgroundRecipeRun.h"

#include <utility>

#include "Exception.h"
#include "FloatingPoint.h"

namespace vyx {

class BackgroundRecipeRun::Observer final : public RecipeRunObserver {
 public:
  explicit Observer(BackgroundRecipeRun& run) : run_(run) {}

  void FileStarts(std::size_t index, std::size_t /*count*/, const SelectedFile& file) override {
    std::lock_guard lock(run_.mutex_);
    run_.progress_.current = file.path;
    run_.progress_.filesDone = index;
  }

  void FileDone(const FileRunReport& report) override {
    FileRunReport kept;
    const bool keep = report.changed || report.Failed();
    if (keep) {
      kept = report;
      kept.edits.clear();  // the report shows counts and the diff, not every rewrite
    }
    std::lock_guard lock(run_.mutex_);
    ++run_.progress_.filesDone;
    if (keep) {
      run_.outcome_.reports.push_back(std::move(kept));
    }
  }

  bool CancelRequested() override {
    std::lock_guard lock(run_.mutex_);
    return run_.stopAsked_;
  }

  bool WritesMayBegin(std::size_t files) override {
    std::lock_guard lock(run_.mutex_);
    if (run_.stopAsked_) {
      return false;
    }
    run_.progress_.writing = true;
    run_.progress_.toWrite = files;
    return true;
  }

  void FileWritten(std::size_t index, std::size_t /*count*/,
                   const std::filesystem::path& written) override {
    std::lock_guard lock(run_.mutex_);
    run_.progress_.written = index + 1;
    run_.progress_.current = written;
  }

 private:
  BackgroundRecipeRun& run_;
};

BackgroundRecipeRun::BackgroundRecipeRun(Recipe recipe, std::vector<std::filesystem::path> paths,
                                         RecipeRunOptions options)
    // The window's own thread must stay free to paint and to take input while the files are
    // read and written: a run over thousands of them takes seconds.
    : thread_([this, recipe = std::move(recipe), paths = std::move(paths), options] {
        Run(recipe, paths, options);
      }) {}

BackgroundRecipeRun::~BackgroundRecipeRun() {
  Stop();
  thread_.join();
}

void BackgroundRecipeRun::Run(const Recipe& recipe, const std::vector<std::filesystem::path>& paths,
                              const RecipeRunOptions& options) {
  // Each thread has its own floating-point environment.
  SetFloatingPointEnvironment();
  try {
    const std::vector<std::string> patterns = FilePatterns(recipe, {});
    std::vector<SelectedFile> files = SelectFiles(paths, patterns);
    if (files.empty()) {
      std::string shown;
      for (const std::string& pattern : patterns) {
        shown += (shown.empty() ? "" : ", ") + pattern;
      }
      throw Exception("no file matches " + shown);
    }
    {
      std::lock_guard lock(mutex_);
      progress_.files = files.size();
    }
    Observer observer(*this);
    RecipeRunResult result = RunRecipe(recipe, files, options, observer);
    std::lock_guard lock(mutex_);
    outcome_.result = std::move(result);
    outcome_.files = std::move(files);
    progress_.finished = true;
  } catch (...) {
    std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
    progress_.finished = true;
  }
}

BackgroundRecipeRun::Progress BackgroundRecipeRun::Now() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

bool BackgroundRecipeRun::Stop() {
  std::lock_guard lock(mutex_);
  if (progress_.writing || progress_.finished) {
    return false;
  }
  stopAsked_ = true;
  return true;
}

BackgroundRecipeRun::Outcome BackgroundRecipeRun::Take() {
  std::lock_guard lock(mutex_);
  if (failure_) {
    std::rethrow_exception(std::exchange(failure_, nullptr));
  }
  return std::move(outcome_);
}

}  // namespace vyx
