#include <string>
#include <vector>

#include "LineDocumentBehaviour.h"
#include "RecordingDocument.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

struct MemoryDocumentFixture {
  LineDocument& Document() { return document; }
  std::vector<std::string>& Notices() { return document.notices; }
  static std::u16string Held(std::u16string_view put) { return std::u16string(put); }
  RecordingDocument document;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, LineDocumentBehaviour, MemoryDocumentFixture);

// Lines of 16 MB and more, whose lengths the list of lines keeps apart from the rest: loaded,
// read, put shorter in their place, put anew and saved, each stays whole.
TEST(MemoryLineDocument, KeepsLinesOfSixteenMegabytesAndMoreWhole) {
  const ScratchFolder folder;
  const std::string longLine = std::string(std::size_t{16} << 20, 'x') + "end";
  const std::string markLine((std::size_t{1} << 24) - 1, 'y');  // just where lengths go apart
  WriteBytes(folder / "in.vyx", "first\r\n" + longLine + "\r\n" + markLine + "\r\nlast");
  RecordingDocument document;
  document.LoadFromFile(folder / "in.vyx");
  ASSERT_EQ(document.Count(), 4);
  std::string scratch;
  EXPECT_TRUE(document.ReadUtf8(1, scratch) == longLine);
  EXPECT_TRUE(document.ReadUtf8(2, scratch) == markLine);
  EXPECT_EQ(document.Get(3), u"last");

  document.Put(1, u"short now");
  document.Put(3, std::u16string(std::size_t{17} << 20, u'z'));
  document.Put(0, u"1st");
  document.SaveToFile(folder / "out.vyx");
  EXPECT_TRUE(ReadBytes(folder / "out.vyx") ==
              "\xEF\xBB\xBF"
              "1st\r\nshort now\r\n" +
                  markLine + "\r\n" + std::string(std::size_t{17} << 20, 'z'));
}

}  // namespace
}  // namespace vyx::testing
