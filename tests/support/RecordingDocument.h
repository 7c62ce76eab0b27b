#pragma once

#include <string>
#include <vector>

#include "MemoryLineDocument.h"

namespace vyx::testing {

// An in-memory document that writes down its batch notices, "begin" and "end", in order.
class RecordingDocument : public MemoryLineDocument {
 public:
  std::vector<std::string> notices;

 protected:
  void UpdateBegins() override { notices.push_back("begin"); }
  void UpdateEnds() override { notices.push_back("end"); }
};

}  // namespace vyx::testing
