#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Exception.h"
#include "MemoryLineDocument.h"
#include "TrialLineDocument.h"

namespace vyx::testing {
namespace {

class TrialLineDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char16_t* line : {u"a x", u"b", u"c x", u"d", u"e x", u"f", u"g x"}) {
      base_.Put(base_.Count(), line);
    }
  }

  std::vector<std::u16string> Lines(const LineDocument& document) const {
    std::vector<std::u16string> lines;
    for (int i = 0; i < document.Count(); ++i) {
      lines.push_back(document.Get(i));
    }
    return lines;
  }

  MemoryLineDocument base_;
};

TEST_F(TrialLineDocumentTest, ChangesStayApartAndTheOtherDocumentIsUntouched) {
  const std::vector<std::u16string> before = Lines(base_);
  const std::uint64_t revision = base_.Revision();
  TrialLineDocument trial(base_);
  trial.Put(1, u"b x");
  trial.PutChange(4, u"e x", LineChange{1, 2, u"\u00E9"});
  trial.Put(1, u"b y");
  EXPECT_EQ(Lines(trial),
            (std::vector<std::u16string>{u"a x", u"b y", u"c x", u"d", u"e\u00E9", u"f", u"g x"}));
  std::string scratch;
  EXPECT_EQ(trial.ReadUtf8(4, scratch), "e\xC3\xA9");
  EXPECT_EQ(*trial.Share(1), u"b y");
  ASSERT_EQ(trial.Changed().size(), 2u);
  EXPECT_EQ(trial.Changed().at(1).text, u"b y");
  EXPECT_EQ(Lines(base_), before);
  EXPECT_EQ(base_.Revision(), revision);
  EXPECT_THROW(trial.Put(trial.Count(), u"new"), ESynEditStringList);
  EXPECT_EQ(trial.Count(), base_.Count());
}

// The search runs over the other document and looks at the changed lines apart: it must find
// what a line-by-line look at the trial's own lines finds, for every stretch of lines.
TEST_F(TrialLineDocumentTest, FindLineFindsWhatTheTrialsLinesHold) {
  TrialLineDocument trial(base_);
  trial.Put(0, u"a");     // no longer holds x
  trial.Put(1, u"b x");   // now holds it
  trial.Put(4, u"e");     // no longer
  trial.Put(5, u"f xy");  // now, and y
  for (const char* text : {"x", "y", "a", "q", " "}) {
    const SubstringSearch search{std::string_view(text)};
    for (int from = -1; from <= trial.Count() + 1; ++from) {
      for (int to = from; to <= trial.Count() + 1; ++to) {
        SCOPED_TRACE(std::string(text) + " " + std::to_string(from) + ".." + std::to_string(to));
        const int end = std::min(to, trial.Count());
        int expected = end;
        std::string scratch;
        for (int line = std::max(from, 0); line < end; ++line) {
          if (trial.ReadUtf8(line, scratch).find(text) != std::string_view::npos) {
            expected = line;
            break;
          }
        }
        EXPECT_EQ(trial.FindLine(from, to, search), expected);
      }
    }
  }
}

}  // namespace
}  // namespace vyx::testing
