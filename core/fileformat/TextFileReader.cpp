#include "TextFileReader.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace vyx {
namespace {

// Fresh pages are supplied this many bytes at a time by the thread that is not waiting for them.
constexpr std::size_t kPreparedStep = std::size_t{2} << 20;

// Has the system supply the pages of the list of lines ahead of the splitting, from the reading
// thread once its reading is done: the splitting then stops for no fresh page of the list, and
// the two threads share the work of the fresh memory. As many pages are prepared as the lines
// split so far suggest the whole text will need, and a little more. Only the list's room as it
// was when this began is prepared: the splitting stops this before the list outgrows it and moves.
class LinePagesAhead {
 public:
  LinePagesAhead(LineSpans& lines, std::size_t textSize)
      : first_(static_cast<char*>(lines.Room())), room_(lines.Capacity()), textSize_(textSize) {}

  // On the splitting thread, after each step.
  void Split(std::size_t bytes, std::size_t lines) {
    std::lock_guard lock(mutex_);
    splitBytes_ = bytes;
    splitLines_ = lines;
  }

  // Returns once no page is being prepared, and none will be.
  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }

  // On the reading thread: returns when stopped or when all expected pages are prepared.
  void Prepare() {
    constexpr std::size_t kStepLines = kPreparedStep / LineSpans::kBytesPerLine;
    std::size_t preparedTo = 0;  // in lines
    for (;;) {
      std::lock_guard lock(mutex_);
      if (stopped_ || splitBytes_ == 0 || splitLines_ == 0) {
        return;
      }
      const double expected = static_cast<double>(splitLines_) * static_cast<double>(textSize_) /
                              static_cast<double>(splitBytes_) * 1.03;
      const std::size_t wanted =
          std::min(room_, static_cast<std::size_t>(expected) + kStepLines / 8);
      const std::size_t from = std::max(preparedTo, splitLines_);
      if (from >= wanted) {
        return;
      }
      preparedTo = std::min(wanted, from + kStepLines);
      PrepareForWriting(first_ + from * LineSpans::kBytesPerLine,
                        (preparedTo - from) * LineSpans::kBytesPerLine);
    }
  }

 private:
  char* const first_;
  const std::size_t room_;
  const std::size_t textSize_;
  std::mutex mutex_;  // guards the rest
  std::size_t splitBytes_ = 0;
  std::size_t splitLines_ = 0;
  bool stopped_ = false;
};

// Reads up to size bytes of a file into bytes on a thread of its own, a piece at a time, and
// tells how many have arrived. Until it is finished nothing else may touch bytes itself; the
// bytes that have arrived may be read through the pointer taken before it started, since bytes
// has room for all of them and is never moved.
class PieceReader {
 public:
  // Once all is read, the thread goes on with linesAhead.Prepare() until that is stopped.
  PieceReader(InputFile& file, FileBytes& bytes, std::size_t size, std::size_t pieceBytes,
              LinePagesAhead& linesAhead)
      : file_(file),
        bytes_(bytes),
        size_(size),
        pieceBytes_(pieceBytes),
        linesAhead_(linesAhead),
        thread_([this] {
          Read();
          linesAhead_.Prepare();
        }) {}

  ~PieceReader() {
    linesAhead_.Stop();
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

  // Whether more than had bytes have arrived or the reading has ended, without waiting.
  bool HasBeyond(std::size_t had) {
    std::lock_guard lock(mutex_);
    return arrived_ > had || ended_;
  }

  // Waits for the reading's end and passes its failure on.
  void Finish() {
    linesAhead_.Stop();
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
  LinePagesAhead& linesAhead_;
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
  char* const textBytes = text.bytes.data();
  std::optional<LinePagesAhead> linesAhead;
  LineSplitter splitter(text.lines, size, [&linesAhead] { linesAhead->Stop(); });
  linesAhead.emplace(text.lines, size);
  // The pages of the text from here to its end are supplied already. The reader stops for each
  // fresh page it fills; this thread, when it has split all that arrived, has the system supply
  // pages of the far end instead of waiting, so that the two share that work.
  std::size_t preparedFrom = size;
  {
    PieceReader reader(file, text.bytes, size, pieceBytes, *linesAhead);
    for (std::size_t arrived = 0;;) {
      if (preparedFrom > arrived + 2 * pieceBytes + kPreparedStep && !reader.HasBeyond(arrived)) {
        preparedFrom -= kPreparedStep;
        PrepareForWriting(textBytes + preparedFrom, kPreparedStep);
        continue;
      }
      const std::size_t now = reader.WaitBeyond(arrived);
      if (now == arrived) {
        break;
      }
      arrived = now;
      splitter.SplitArrived(textBytes, arrived);
      linesAhead->Split(arrived, text.lines.Count());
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
