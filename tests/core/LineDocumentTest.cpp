#include <string>
#include <vector>

#include "LineDocumentBehaviour.h"
#include "RecordingDocument.h"

namespace vyx::testing {
namespace {

struct MemoryDocumentFixture {
  LineDocument& Document() { return document; }
  std::vector<std::string>& Notices() { return document.notices; }
  static std::u16string Held(std::u16string_view put) { return std::u16string(put); }
  RecordingDocument document;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, LineDocumentBehaviour, MemoryDocumentFixture);

}  // namespace
}  // namespace vyx::testing
