#include "RecipeSummary.h"

#include <algorithm>
#include <vector>

#include "DecimalText.h"
#include "Utf8.h"

namespace vyx {
namespace {

// Characters, not bytes, so that a name with accents lines up.
std::size_t Width(std::string_view utf8) {
  std::size_t width = 0;
  for (const char byte : utf8) {
    width += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  }
  return width;
}

std::string PaddedRight(std::string text, std::size_t width) {
  text.append(width - std::min(width, Width(text)), ' ');
  return text;
}

std::string PaddedLeft(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, Width(text)), ' ') + text;
}

struct Row {
  std::string step;
  std::string files;
  std::string found;
  std::string changed;
  std::string note;
};

}  // namespace

std::string RecipeSummaryTable(const Recipe& recipe, const RecipeRunResult& result) {
  std::vector<Row> rows;
  rows.push_back({"step", "files", "found", "changed", ""});
  long long found = 0;
  long long changed = 0;
  for (std::size_t index = 0; index < recipe.steps.size() && index < result.steps.size(); ++index) {
    const RecipeStep& step = recipe.steps[index];
    const StepTotals& totals = result.steps[index];
    std::string label = DecimalText(static_cast<long long>(index) + 1);
    if (!step.name.empty()) {
      label += ' ';
      AppendUtf8(step.name, label);
    }
    std::string note;
    if (!totals.expectationMet) {
      note = "expects " + DecimalText(step.expect);
    }
    rows.push_back({label, DecimalText(totals.files), DecimalText(totals.found),
                    DecimalText(totals.changed), note});
    found += totals.found;
    changed += totals.changed;
  }
  rows.push_back({"all", DecimalText(static_cast<long long>(result.filesChanged)),
                  DecimalText(found), DecimalText(changed), ""});

  std::size_t widths[4] = {};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], Width(row.step));
    widths[1] = std::max(widths[1], Width(row.files));
    widths[2] = std::max(widths[2], Width(row.found));
    widths[3] = std::max(widths[3], Width(row.changed));
  }
  std::string table;
  for (const Row& row : rows) {
    std::string line = PaddedRight(row.step, widths[0]) + "  " + PaddedLeft(row.files, widths[1]) +
                       "  " + PaddedLeft(row.found, widths[2]) + "  " +
                       PaddedLeft(row.changed, widths[3]);
    if (!row.note.empty()) {
      line += "  " + row.note;
    }
    table += line + '\n';
  }
  return table;
}

}  // namespace vyx
