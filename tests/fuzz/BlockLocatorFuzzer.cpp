// The block locator against a plain walk of the block rules, over small alphabets in which
// start, block, end and search texts meet often; surrogates, U+FFFD and a lone surrogate are
// among the characters, since they decide how the lines are searched.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BlockLocator.h"
#include "FuzzSupport.h"
#include "MemoryLineDocument.h"

namespace vyx::fuzz {
namespace {

constexpr char16_t kAlphabet[16] = {u'a',      u'b',      u'c',      u'A',     u' ',    u'=',
                                    u']',      u'[',      u'.',      u'1',     u'\xE9', u'\xFFFD',
                                    u'\xD83D', u'\xDE00', u'\xDC00', u'\x2028'};

struct Reference {
  std::vector<ResultEntry> entries;
  int blocks = 0;
};

bool Contains(const std::u16string& line, const std::u16string& text) {
  for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
    if (line.compare(at, text.size(), text) == 0) {
      return true;
    }
  }
  return false;
}

Reference Locate(const std::vector<std::u16string>& lines, const LocateTexts& texts) {
  Reference reference;
  int state = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (state == 0 && Contains(lines[i], texts.startBlock)) {
      state = 1;
      start = i;
    }
    if (state == 1 && (texts.searchBlock.empty() || Contains(lines[i], texts.searchBlock))) {
      state = 2;
    }
    if (state == 2 && Contains(lines[i], texts.endBlock) && i > start) {
      ++reference.blocks;
      state = 0;
      for (std::size_t b = start; b <= i; ++b) {
        if (Contains(lines[b], texts.searchText)) {
          std::u16string display;
          for (const char c : std::to_string(b + 1)) {
            display += static_cast<char16_t>(c);
          }
          reference.entries.push_back({display + u": " + lines[b], static_cast<int>(b)});
        }
      }
    }
  }
  return reference;
}

class RecordingView : public LocateView {
 public:
  void BeginResults() override { ++begins, results.clear(); }
  void AddResult(ResultEntry entry) override {
    VYX_REQUIRE(begins == 1 && ends == 0, "a result added outside the list's update");
    results.push_back(std::move(entry));
  }
  void EndResults() override { ++ends; }
  void SetStatusText(std::u16string_view text) override { statuses.emplace_back(text); }
  void SetProgressMaximum(int value) override {
    maximum = value;
    ++calls;
  }
  void SetProgressPosition(int value) override {
    VYX_REQUIRE(
        value >= 0 && (maximum < 0 || value <= maximum) && (value == 0 || value >= position),
        "progress position " + std::to_string(value) + " after " + std::to_string(position) +
            " of " + std::to_string(maximum));
    position = value;
    ++calls;
  }
  void Repaint() override { ++calls; }
  void SetApplyEnabled(bool enabled) override {
    applyEnabled = enabled ? 1 : 0;
    ++calls;
  }
  std::uint32_t TickCount() override { return ticks++ / 3; }

  int begins = 0, ends = 0, calls = 0;
  std::vector<ResultEntry> results;
  std::vector<std::u16string> statuses;
  int maximum = -1, position = 0, applyEnabled = -1;
  std::uint32_t ticks = 0;
};

std::u16string Digits(int n) {
  std::u16string text;
  for (const char c : std::to_string(n)) {
    text += static_cast<char16_t>(c);
  }
  return text;
}

}  // namespace
}  // namespace vyx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyx::fuzz;
  // Segments split at byte 0A: the start, block, end and search texts, then the lines.
  std::vector<std::u16string> segments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      segments.emplace_back();
    } else {
      segments.back() += kAlphabet[data[i] & 0xF];
    }
  }
  segments.resize(std::max<std::size_t>(segments.size(), 4));
  const vyx::LocateTexts texts{segments[0], segments[1], segments[2], segments[3]};
  const std::vector<std::u16string> lines(segments.begin() + 4, segments.end());
  vyx::MemoryLineDocument document;
  for (const std::u16string& line : lines) {
    document.Put(document.Count(), line);
  }

  RecordingView view;
  vyx::LocateBlocks(document, texts, view);
  if (texts.startBlock.empty() || texts.endBlock.empty() || texts.searchText.empty()) {
    VYX_REQUIRE(view.begins == 0 && view.calls == 0 && view.statuses.empty(),
                "a locate without its texts changed the view");
    return 0;
  }
  const Reference expected = Locate(lines, texts);
  VYX_REQUIRE(view.begins == 1 && view.ends == 1, "the result list's update is not one bracket");
  VYX_REQUIRE(view.results.size() == expected.entries.size(),
              std::to_string(view.results.size()) + " results, expected " +
                  std::to_string(expected.entries.size()));
  for (std::size_t i = 0; i < expected.entries.size(); ++i) {
    VYX_REQUIRE(view.results[i].line == expected.entries[i].line &&
                    view.results[i].text == expected.entries[i].text,
                "result " + std::to_string(i) + " is " + Show(view.results[i].text) +
                    ", expected " + Show(expected.entries[i].text));
  }
  const std::u16string done = u"Done (" + Digits(static_cast<int>(expected.entries.size())) +
                              u" of " + Digits(expected.blocks) + u").";
  VYX_REQUIRE(!view.statuses.empty() && view.statuses.front() == u"Processing..." &&
                  view.statuses.back() == done,
              "the last status is " + Show(view.statuses.back()) + ", expected " + Show(done));
  VYX_REQUIRE(view.maximum == static_cast<int>(lines.size()) &&
                  view.position == static_cast<int>(lines.size()),
              "the gauge does not end full");
  VYX_REQUIRE(view.applyEnabled == (expected.entries.empty() ? 0 : 1),
              "Apply is not enabled exactly when something was found");
  return 0;
}
