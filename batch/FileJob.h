#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ApplyRules.h"
#include "BlockLocator.h"

namespace vyx {

// What to do to every file: the window's texts and action.
struct FileJob {
  LocateTexts locateTexts;
  // None locates only.
  ApplyAction action = ApplyAction::None;
  ApplyTexts applyTexts;
  // Apply in memory and describe the change instead of saving it.
  bool dryRun = false;
  // Report the result list's texts, not only the lines found.
  bool listEntries = false;
  // First put back the content from before an interrupted save (InterruptedSave.h); with
  // restoreOnly, do nothing else.
  bool restoreInterrupted = false;
  bool restoreOnly = false;
};

struct FileReport {
  // The lines Locate found, 0-based.
  std::vector<int> lines;
  // When the job lists them, their entries as the window's result list shows them ("12: line"),
  // in UTF-8, each ended by a line break.
  std::string listing;
  // Locate's last status text, such as "Done (3 of 2).", in UTF-8.
  std::string statusText;
  // Locate stopped at a block that is not closed, so the file was not changed.
  bool stoppedAtUnclosedBlock = false;
  bool saved = false;
  // The content from before an interrupted save was put back.
  bool restored = false;
  // With a dry run, the change that saving would have made, as a unified diff; else empty.
  std::string diff;
  // The lines found, 0-based, where the multiply found no number after the search text and
  // wrote 0 (HasNoNumberAfter), as the file was loaded.
  std::vector<int> noNumberLines;
};

// The window's Load, Locate, Apply and Save on one file, through the same core steps. The file
// is saved only when Locate found lines, the action is to change them and Locate went through
// the whole file: a file changed only up to a block that is not closed would be changed there a
// second time by the run after the user mended it. Failures pass on as vyx::Exception before
// anything is written: a file whose load or apply fails stays as it was (or as restoring left
// it). A file whose save was interrupted fails with EInterruptedSave unless the job restores it.
// The file is read whole; all its memory is given back on return.
FileReport RunFileJob(const FileJob& job, const std::filesystem::path& path);

}  // namespace vyx
