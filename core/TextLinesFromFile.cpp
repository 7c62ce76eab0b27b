#include "TextLinesFromFile.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vyx {
namespace {

// Reads up to size bytes of a file into bytes on a thread of its own, a piece at a time, and
// tells how many have arrived. Until it is finished nothing else may touch bytes itself; the
// bytes that have arrived may be read through the pointer taken before it started, since bytes
// has room for all of them and is never moved.
class PieceReader {
 public:
  PieceReader(InputFile& file, FileBytes& bytes, std::size_t size, std::size_t pieceBytes)
      : file_(file), bytes_(bytes), size_(size), pieceBytes_(pieceBytes), thread_([this] {
          Read();
        }) {}

  ~PieceReader() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;

  // How many bytes have arrived, once that is more than had or the reading has ended.
  std::size_t WaitBeyond(std::size_t had) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return arrived_ > had || ended_; });
    return arrived_;
  }

  // Waits for the reading's end and passes its failure on.
  void Finish() {
    thread_.join();
    if (failure_) {
      std::rethrow_exception(failure_);
    }
  }

 private:
  void Read() {
    try {
      std::size_t filled = 0;
      while (filled < size_ && !Stopping()) {
        const std::size_t wanted = std::min(pieceBytes_, size_ - filled);
        bytes_.resize(filled + wanted);
        std::size_t got = 0;
        while (got < wanted) {
          const std::size_t more = file_.ReadSome(bytes_.data() + filled + got, wanted - got);
          if (more == 0) {
            break;
          }
          got += more;
        }
        filled += got;
        Arrived(filled);
        if (got < wanted) {
          bytes_.resize(filled);  // the file ended early
          break;
        }
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  void Arrived(std::size_t filled) {
    std::lock_guard lock(mutex_);
    arrived_ = filled;
    changed_.notify_all();
  }

  InputFile& file_;
  FileBytes& bytes_;
  const std::size_t size_;
  const std::size_t pieceBytes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t arrived_ = 0;
  bool ended_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts reading at once
};

}  // namespace

TextLines ReadTextLines(InputFile& file, std::size_t pieceBytes) {
  const std::size_t size = file.Identity().size;
  if (size <= pieceBytes) {
    return SplitIntoLines(file.ReadAll());
  }
  TextLines text;
  text.bytes.reserve(size);
  const char* const arrivedBytes = text.bytes.data();
  LineSplitter splitter(text.lines, size);
  {
    PieceReader reader(file, text.bytes, size, pieceBytes);
    for (std::size_t arrived = 0;;) {
      const std::size_t now = reader.WaitBeyond(arrived);
      if (now == arrived) {
        break;
      }
      arrived = now;
      splitter.SplitArrived(arrivedBytes, arrived);
    }
    reader.Finish();
  }
  // A file that grew since it was opened is read to its end, as a whole read would.
  if (text.bytes.size() == size) {
    AppendRest(text.bytes,
               [&file](char* into, std::size_t room) { return file.ReadSome(into, room); });
  }
  splitter.Finish(text.bytes.data(), text.bytes.size());
  return text;
}

}  // namespace vyx
