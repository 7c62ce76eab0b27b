#include <string>
#include <vector>

#include "LineDocumentBehaviour.h"
#include "MemoryLineDocument.h"

namespace vyx::testing {
namespace {

class RecordingMemoryDocument : public MemoryLineDocument {
 public:
  std::vector<std::string> notices;

 protected:
  void UpdateBegins() override { notices.push_back("begin"); }
  void UpdateEnds() override { notices.push_back("end"); }
};

struct MemoryDocumentFixture {
  LineDocument& Document() { return document; }
  std::vector<std::string>& Notices() { return document.notices; }
  RecordingMemoryDocument document;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, LineDocumentBehaviour, MemoryDocumentFixture);

}  // namespace
}  // namespace vyx::testing
