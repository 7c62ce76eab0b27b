#include "UnifiedDiff.h"

#include <algorithm>
#include <vector>

#include "DecimalText.h"

namespace vyx {
namespace {

struct ChangedLine {
  int line;
  const std::string* oldText;
};

void AppendRange(std::string& out, int first, int count) {
  AppendDecimal(out, first + 1);
  // As diff writes it: a range of one line has no count.
  if (count != 1) {
    out += ',';
    AppendDecimal(out, count);
  }
}

void AppendLine(std::string& out, char mark, std::string_view text) {
  out += mark;
  out += text;
  out += '\n';
}

}  // namespace

std::string UnifiedDiff(const LineDocument& now, std::span<const LineBefore> before,
                        std::string_view name, int context) {
  std::string scratch;
  std::vector<ChangedLine> changed;
  for (const LineBefore& line : before) {
    if (now.ReadUtf8(line.line, scratch) != line.text) {
      changed.push_back({line.line, &line.text});
    }
  }
  if (changed.empty()) {
    return {};
  }
  std::string diff;
  diff += "--- ";
  diff += name;
  diff += "\n+++ ";
  diff += name;
  diff += '\n';
  const int lastLine = now.Count() - 1;
  std::size_t next = 0;
  while (next < changed.size()) {
    // A hunk takes every further change whose context touches or overlaps its own.
    std::size_t end = next + 1;
    while (end < changed.size() && changed[end].line - changed[end - 1].line <= 2 * context + 1) {
      ++end;
    }
    const int first = std::max(0, changed[next].line - context);
    const int last = std::min(lastLine, changed[end - 1].line + context);
    diff += "@@ -";
    AppendRange(diff, first, last - first + 1);
    diff += " +";
    AppendRange(diff, first, last - first + 1);
    diff += " @@\n";
    int line = first;
    while (line <= last) {
      if (next < end && changed[next].line == line) {
        // A run of adjacent changed lines: all old texts first, then all new ones.
        std::size_t runEnd = next;
        while (runEnd < end && changed[runEnd].line == line + static_cast<int>(runEnd - next)) {
          ++runEnd;
        }
        for (std::size_t k = next; k < runEnd; ++k) {
          AppendLine(diff, '-', *changed[k].oldText);
        }
        for (std::size_t k = next; k < runEnd; ++k) {
          AppendLine(diff, '+', now.ReadUtf8(changed[k].line, scratch));
        }
        line += static_cast<int>(runEnd - next);
        next = runEnd;
      } else {
        AppendLine(diff, ' ', now.ReadUtf8(line, scratch));
        ++line;
      }
    }
  }
  return diff;
}

}  // namespace vyx
