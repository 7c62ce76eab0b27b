// Batch apply over a document: replacing against a plain search-and-replace, multiplying against
// the number syntax (only the number after the search text changes, everything around it stays),
// lines not listed never change, and a failure part-way leaves exactly the lines before it done.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ApplyRules.h"
#include "Exception.h"
#include "FloatingPoint.h"
#include "FuzzSupport.h"
#include "MemoryLineDocument.h"
#include "NumberFormat.h"
#include "NumberReader.h"
#include "ReferenceNumber.h"

namespace vyx::fuzz {
namespace {

constexpr char16_t kAlphabet[16] = {u'P', u'=', u' ', u'(', u')', u'.', u'0',    u'1',
                                    u'5', u'9', u'e', u'-', u'+', u'E', u'\xE9', u'\xD83D'};

class CountingDocument : public MemoryLineDocument {
 public:
  int begins = 0;
  int ends = 0;

 protected:
  void UpdateBegins() override { ++begins; }
  void UpdateEnds() override { ++ends; }
};

std::size_t Find(const std::u16string& line, const std::u16string& text, std::size_t from) {
  for (std::size_t at = from; at + text.size() <= line.size(); ++at) {
    if (line.compare(at, text.size(), text) == 0) {
      return at;
    }
  }
  return std::u16string::npos;
}

std::u16string Replaced(const std::u16string& line, const std::u16string& search,
                        const std::u16string& replacement) {
  if (search.empty()) {
    return line;
  }
  std::u16string result;
  std::size_t from = 0;
  for (std::size_t found = Find(line, search, 0); found != std::u16string::npos;
       found = Find(line, search, from)) {
    result += line.substr(from, found - from) + replacement;
    from = found + search.size();
  }
  return result + line.substr(from);
}

// The line after multiplying, or nothing when it has no search text; throws as the arithmetic
// does. The number begins at the first "." or digit after the search text (right after it when
// there is none), is read from a window of 99 characters, and the characters the number syntax
// takes there are replaced by the formatted product; all of the rest of the line when the whole
// window was number.
std::optional<std::u16string> Multiplied(const std::u16string& line, const std::u16string& search,
                                         long double factor) {
  const std::size_t found = search.empty() ? std::u16string::npos : Find(line, search, 0);
  if (found == std::u16string::npos) {
    return std::nullopt;
  }
  std::size_t from = found + search.size();
  for (std::size_t at = from; at < line.size(); ++at) {
    if (line[at] == u'.' || (line[at] >= u'0' && line[at] <= u'9')) {
      from = at;
      break;
    }
  }
  const std::u16string window = line.substr(std::min(from, line.size()), 99);
  const ReferenceNumber syntax = ParseReferenceNumber(window);
  const long double value = ReadLeadingNumber(window).value;
  const std::u16string product = FormatNumber(MultiplyChecked(value, factor));
  const std::size_t taken =
      syntax.stop == 0 ? line.size() : static_cast<std::size_t>(syntax.stop) - 1;
  const std::size_t rest = from + taken;
  return line.substr(0, from) + product + (rest < line.size() ? line.substr(rest) : u"");
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  if (size == 0) {
    return 0;
  }
  const vyx::ApplyAction action = data[0] % 3 == 0   ? vyx::ApplyAction::None
                                  : data[0] % 3 == 1 ? vyx::ApplyAction::Replace
                                                     : vyx::ApplyAction::Multiply;
  // Segments split at byte 0A: the search, replace and factor texts, the listed lines (a byte
  // each), then the document's lines.
  std::vector<std::u16string> segments(1);
  std::vector<std::uint8_t> listBytes;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      segments.emplace_back();
    } else if (segments.size() == 4) {
      listBytes.push_back(data[i]);
    } else {
      segments.back() += kAlphabet[data[i] & 0xF];
    }
  }
  segments.resize(std::max<std::size_t>(segments.size(), 5));
  const vyx::ApplyTexts texts{segments[0], segments[1], segments[2]};
  const std::vector<std::u16string> before(segments.begin() + 4, segments.end());
  CountingDocument document;
  for (const std::u16string& line : before) {
    document.Put(document.Count(), line);
  }
  // Distinct lines in ascending order, as Locate lists them.
  const std::set<int> lines(listBytes.begin(), listBytes.end());
  std::vector<int> listed;
  for (const int line : lines) {
    if (line < static_cast<int>(before.size())) {
      listed.push_back(line);
    }
  }
  document.begins = document.ends = 0;

  // The expected lines, entry by entry, up to the entry whose arithmetic fails.
  std::vector<std::u16string> expected = before;
  bool fails = false;
  if (!listed.empty() && action != vyx::ApplyAction::None) {
    const long double factor = vyx::ReadMultiplier(texts.multiplyVal);
    for (const int index : listed) {
      std::u16string& line = expected[static_cast<std::size_t>(index)];
      if (action == vyx::ApplyAction::Replace) {
        line = Replaced(line, texts.searchText, texts.replaceText);
        continue;
      }
      try {
        if (auto product = Multiplied(line, texts.searchText, factor)) {
          line = *product;
        }
      } catch (const vyx::EMathError&) {
        vyx::SetFloatingPointEnvironment();
        fails = true;
        break;
      }
    }
  }

  vyx::ApplyOutcome outcome{};
  bool failed = false;
  try {
    outcome = vyx::ApplyToLines(document, listed, action, texts);
  } catch (const vyx::EMathError&) {
    vyx::SetFloatingPointEnvironment();
    failed = true;
  }
  VYX_REQUIRE(failed == fails, failed ? "apply failed where the arithmetic does not"
                                      : "apply did not fail where the arithmetic does");
  if (!failed) {
    const vyx::ApplyOutcome expectedOutcome = listed.empty() ? vyx::ApplyOutcome::NothingListed
                                              : action == vyx::ApplyAction::None
                                                  ? vyx::ApplyOutcome::NoActionChosen
                                                  : vyx::ApplyOutcome::Applied;
    VYX_REQUIRE(outcome == expectedOutcome, "the wrong outcome");
  }
  const bool bracketed = !listed.empty() && action != vyx::ApplyAction::None;
  VYX_REQUIRE(document.begins == (bracketed ? 1 : 0) && document.ends == document.begins,
              "the changes are not one batch, or the batch was left open");
  VYX_REQUIRE(document.Count() == static_cast<int>(before.size()), "lines were added or removed");
  for (std::size_t i = 0; i < before.size(); ++i) {
    VYX_REQUIRE(document.Get(static_cast<int>(i)) == expected[i],
                "line " + std::to_string(i) + " is " + Show(document.Get(static_cast<int>(i))) +
                    ", expected " + Show(expected[i]) + " (was " + Show(before[i]) + ")");
  }
  return 0;
}
