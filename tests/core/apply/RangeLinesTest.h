#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplyRules.h"
#include "FloatingPoint.h"
#include "RecordingDocument.h"

namespace vyx::testing {

// The document the tests of Apply's rules and of its plan work on: lines with "Range" and a
// number after it (one that overflows when multiplied, one that stays 0), and one line without,
// with the texts that replace "Range" by "Reach" or multiply by 0.5.
class RangeLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    for (const char16_t* line :
         {u"Range = ((500) * Metre)", u"Other = 500", u"Range = ((40) * Metre)", u"Range = 1e5000",
          u"Range = 3", u"Range = 0"}) {
      document_.Put(document_.Count(), line);
    }
    document_.notices.clear();
  }

  std::vector<std::u16string> Lines() {
    std::vector<std::u16string> lines;
    for (int i = 0; i < document_.Count(); ++i) {
      lines.push_back(document_.Get(i));
    }
    return lines;
  }

  RecordingDocument document_;
  ApplyTexts texts_{u"Range", u"Reach", u"0.5"};
};

}  // namespace vyx::testing
