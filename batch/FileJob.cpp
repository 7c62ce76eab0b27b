#include "FileJob.h"

#include "InterruptedSave.h"
#include "MemoryLineDocument.h"
#include "NumberAfterSearch.h"
#include "PathText.h"
#include "ResultCollector.h"
#include "UnifiedDiff.h"
#include "Utf8.h"

namespace vyx {

FileReport RunFileJob(const FileJob& job, const std::filesystem::path& path) {
  FileReport report;
  if (job.restoreInterrupted && FindInterruptedSave(path)) {
    RestoreInterruptedSave(path);
    report.restored = true;
  }
  if (job.restoreOnly) {
    return report;
  }
  MemoryLineDocument document;
  const FileIdentity loaded = document.LoadFromFile(path);
  ResultCollector results(document, job.listEntries);
  const LocateOutcome outcome = LocateBlocks(document, job.locateTexts, results);

  AppendUtf8(DoneText(outcome), report.statusText);
  report.lines = results.TakeLines();
  report.listing = results.TakeListing();
  report.stoppedAtUnclosedBlock = outcome.unclosed.has_value();
  if (job.action == ApplyAction::None || report.lines.empty() || report.stoppedAtUnclosedBlock) {
    return report;
  }
  const std::vector<int>& lines = report.lines;
  if (job.action == ApplyAction::Multiply) {
    report.noNumberLines = LinesWithNoNumberAfter(document, lines, job.applyTexts.searchText);
  }
  std::vector<LineBefore> before;
  if (job.dryRun) {
    std::string scratch;
    before.reserve(lines.size());
    for (const int line : lines) {
      before.push_back({line, std::string(document.ReadUtf8(line, scratch))});
    }
  }
  ApplyToLines(document, lines, job.action, job.applyTexts);
  if (job.dryRun) {
    report.diff = UnifiedDiff(document, before, ShownPath(path));
  } else {
    // What another program wrote since the load would be lost: that file fails instead.
    document.SaveToFile(path, loaded);
    report.saved = true;
  }
  return report;
}

}  // namespace vyx
