#include <string>
#include <vector>

#include "LineDocumentBehaviour.h"
#include "RecordingDocument.h"

namespace vyx::testing {
namespace {

struct MemoryDocumentFixture {
  LineDocument& Document() { return document; }
  std::vector<std::string>& Notices() { return document.notices; }
  RecordingDocument document;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, LineDocumentBehaviour, MemoryDocumentFixture);

}  // namespace
}  // namespace vyx::testing
