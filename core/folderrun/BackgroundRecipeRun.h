#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "RecipeRun.h"

namespace vyx {

// A recipe run over files and folders (RunRecipe, all or nothing) on a thread of its own, so
// that a window stays painted and answers while it runs: the window looks at how far the run has
// come whenever it repaints, may ask it to stop, and takes the outcome when it is done.
// Everything the two threads share is behind one lock, and a failure on the run's thread is
// handed over with the outcome, never thrown there.
class BackgroundRecipeRun {
 public:
  struct Progress {
    std::size_t files = 0;      // to read; 0 while they are being looked for
    std::size_t filesDone = 0;  // read and changed (or found unchanged, or failed)
    std::filesystem::path current;
    bool writing = false;  // the new contents are being put in place: too late to stop
    std::size_t written = 0;
    std::size_t toWrite = 0;
    bool finished = false;
  };

  struct Outcome {
    RecipeRunResult result;
    std::vector<SelectedFile> files;
    // Of the files that changed or failed, in the order of the files; without their rewrites.
    std::vector<FileRunReport> reports;
  };

  // Starts the run of the recipe (which must have no RecipeProblems) over the files the paths
  // give (SelectFiles, with the recipe's file patterns).
  BackgroundRecipeRun(Recipe recipe, std::vector<std::filesystem::path> paths,
                      RecipeRunOptions options);
  // Stops a run that is still going, where it still can, and waits for its thread.
  ~BackgroundRecipeRun();
  BackgroundRecipeRun(const BackgroundRecipeRun&) = delete;
  BackgroundRecipeRun& operator=(const BackgroundRecipeRun&) = delete;

  Progress Now() const;

  // Asks the run to stop before it reads the next file, or before it puts the first file in
  // place, leaving every file as it was. False when that is too late: the writes have begun, or
  // the run is over.
  bool Stop();

  // Once Now().finished, what the run did; once only. Throws what ended the run before it could
  // start: a path that does not exist, a folder that cannot be read, no file that matches.
  Outcome Take();

 private:
  class Observer;
  void Run(const Recipe& recipe, const std::vector<std::filesystem::path>& paths,
           const RecipeRunOptions& options);

  mutable std::mutex mutex_;
  Progress progress_;
  bool stopAsked_ = false;
  Outcome outcome_;
  std::exception_ptr failure_;
  // Last, so that everything above exists before the thread starts.
  std::thread thread_;
};

}  // namespace vyx
