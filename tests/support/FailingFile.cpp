#include "FailingFile.h"

#include "Exception.h"

namespace vyx::testing {

FileBytes FailingFile::ReadAll() {
  return ReadWhole(static_cast<std::size_t>(Identity().size),
                   [this](char* into, std::size_t room) { return ReadSome(into, room); });
}

void FailingFile::Rewind() {
  file_.Rewind();
  reading_ = false;
}

std::size_t FailingFile::ReadSome(char* into, std::size_t room) {
  if (!reading_) {
    reading_ = true;
    ++readThrough_;
    position_ = 0;
  }
  if (readThrough_ == failingReadThrough_ && position_ + room > failAt_) {
    if (position_ >= failAt_) {
      throw EReadError();
    }
    room = static_cast<std::size_t>(failAt_ - position_);
  }
  const std::size_t got = file_.ReadSome(into, room);
  position_ += got;
  return got;
}

}  // namespace vyx::testing
