#include "WritingThread.h"

#include <gtest/gtest.h>

#include <string>

#include "ReplacementFile.h"
#include "ScratchFolder.h"

namespace vyx::testing {
namespace {

// The caller fills two buffers by turns, each again as soon as the Write after it has returned:
// every piece must reach the file whole and in order all the same.
TEST(WritingThread, PiecesLandInOrderWhileTheCallerRefillsItsBuffers) {
  ScratchFolder folder;
  const auto path = folder / "out.vyx";
  std::string expected;
  {
    ReplacementFile file(path);
    std::string buffers[2];
    WritingThread writer(file);
    for (int piece = 0; piece < 200; ++piece) {
      std::string& buffer = buffers[piece % 2];
      buffer.assign(static_cast<std::size_t>(1000 + piece * 37),
                    static_cast<char>('a' + piece % 26));
      expected += buffer;
      writer.Write(buffer);
    }
    writer.Write("");
    writer.Finish();
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(path), expected);
}

}  // namespace
}  // namespace vyx::testing
