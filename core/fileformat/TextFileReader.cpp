#include "TextFileReader.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "Exception.h"
#include "InputFile.h"
#include "LineScan.h"

namespace vyx {
namespace {

// Room for lines of 24 bytes on average, fewer than VYX files have: growing the list would copy
// it and touch fresh memory for all of it again. Room that is never used is never touched, so it
// takes address space but no memory.
std::size_t LineRoom(std::size_t textBytes) {
  return textBytes / 24 + 1;
}

// How many bytes of the list of lines a text is likely to fill: VYX files have lines of about 40
// bytes, and a little more is better than too little.
std::size_t LikelyListBytes(std::size_t textBytes) {
  return textBytes / 32 * sizeof(std::uint64_t);
}

// A large file is read a piece at a time, on a thread of its own, while the caller splits what
// has arrived; and whichever thread has nothing to do has the system supply the fresh pages that
// the other will fill: this machine's host takes freed memory back at once, so that supplying a
// page costs more than filling it. The batch tool's whole job on a 100 MB file run after a pause
// that lets the memory go back, medians of 6 interleaved runs: 0.28 s so, 0.43 s with the file
// read whole and split on one thread.
constexpr std::size_t kPieceBytes = std::size_t{2} << 20;
// Below this a thread costs more than it shares: the tool's job on a 5 MB file took 12 ms on one
// thread and 13 ms on two.
constexpr std::size_t kReadAsideFrom = std::size_t{8} << 20;

// The lines as spans of the text's own bytes.
struct SpanSink {
  LineSpans& lines;
  std::size_t lineStart;

  void Plain(std::size_t, std::size_t) {}
  void LineEnd(std::size_t breakAt, std::size_t next) {
    lines.Add({lineStart, breakAt - lineStart});
    lineStart = next;
  }
};

// Where a text's lines begin: after a byte-order mark, once.
std::size_t TextStart(const unsigned char* data, std::size_t size) {
  return size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
}

// The text's last line (empty when the text ended with a line break), once all of it was split.
void EndLines(TextLines& text, const SpanSink& sink) {
  text.lines.Add({sink.lineStart, text.bytes.size() - sink.lineStart});
  if (text.lines.Count() > static_cast<std::size_t>(INT_MAX)) {
    throw Exception("The file has more lines than a document can hold");
  }
}

// Reads a file of size bytes into bytes, a piece at a time, on a thread of its own, and tells how
// many have arrived: its one hand-off. Until it is finished nothing else may touch bytes itself;
// the bytes that have arrived may be read through a pointer taken before it started, since
// bytes has room for all of them and never moves. Once all is read, it has the system supply the
// pages of the list of lines that the splitting will fill.
class PieceReadingThread {
 public:
  PieceReadingThread(ReadableFile& file, FileBytes& bytes, std::size_t size, LineSpans& lines)
      : file_(file),
        bytes_(bytes),
        size_(size),
        listStart_(lines.RoomStart()),
        listBytes_(std::min(lines.RoomBytes(), LikelyListBytes(size))),
        thread_([this] { Run(); }) {}

  ~PieceReadingThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  PieceReadingThread(const PieceReadingThread&) = delete;
  PieceReadingThread& operator=(const PieceReadingThread&) = delete;

  // How many bytes have arrived, once that is more than had or the reading has ended; without
  // waiting, had when neither is so yet.
  std::size_t Arrived(std::size_t had, bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) {
      changed_.wait(lock, [&] { return arrived_ > had || ended_; });
    }
    return arrived_;
  }

  // Waits for the thread's end and passes its failure on.
  void Finish() {
    thread_.join();
    if (failure_) {
      std::rethrow_exception(failure_);
    }
  }

 private:
  void Run() {
    try {
      Read();
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
    if (!failure_) {
      PrepareForWriting(listStart_, listBytes_);
    }
  }

  void Read() {
    std::size_t filled = 0;
    while (filled < size_) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) {
          return;
        }
      }
      const std::size_t wanted = std::min(kPieceBytes, size_ - filled);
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
      {
        std::lock_guard lock(mutex_);
        arrived_ = filled;
      }
      changed_.notify_all();
      if (got < wanted) {
        bytes_.resize(filled);  // the file ended early
        return;
      }
    }
  }

  ReadableFile& file_;
  FileBytes& bytes_;
  const std::size_t size_;
  void* const listStart_;
  const std::size_t listBytes_;
  std::mutex mutex_;  // guards the rest
  std::condition_variable changed_;
  std::size_t arrived_ = 0;
  bool ended_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts reading at once
};

TextLines ReadAside(ReadableFile& file, std::size_t size) {
  TextLines text;
  text.bytes.reserve(size);
  text.lines.Reserve(LineRoom(size));
  // Taken before the reading starts: the text never moves while it is read.
  char* const textBytes = text.bytes.data();
  const auto* data = reinterpret_cast<const unsigned char*>(textBytes);
  SpanSink sink{text.lines, 0};
  std::size_t splitTo = 0;
  bool begun = false;  // the byte-order mark is behind
  // The pages from here to the text's end are supplied already: the reading stops for each fresh
  // page it fills, so this thread, when it has split all that arrived, has the system supply
  // those of the far end rather than wait.
  std::size_t preparedFrom = size;
  {
    PieceReadingThread reader(file, text.bytes, size, text.lines);
    for (std::size_t arrived = 0;;) {
      const bool spare = preparedFrom > arrived + 2 * kPieceBytes + kPieceBytes;
      const std::size_t now = reader.Arrived(arrived, !spare);
      if (now == arrived) {
        if (!spare) {
          break;  // the reading has ended
        }
        preparedFrom -= kPieceBytes;
        PrepareForWriting(textBytes + preparedFrom, kPieceBytes);
        continue;
      }
      arrived = now;
      if (!begun) {
        if (arrived < 3) {
          continue;  // not yet known whether the text begins with a byte-order mark
        }
        begun = true;
        splitTo = sink.lineStart = TextStart(data, arrived);
      }
      splitTo = ScanLines(data, splitTo, arrived, false, sink);
    }
    reader.Finish();
  }
  // A file that grew since it was opened is read to its end, as a whole read would.
  if (text.bytes.size() == size) {
    AppendRest(text.bytes,
               [&file](char* into, std::size_t room) { return file.ReadSome(into, room); });
    data = reinterpret_cast<const unsigned char*>(text.bytes.data());
  }
  const std::size_t total = text.bytes.size();
  if (!begun) {
    splitTo = sink.lineStart = TextStart(data, total);
  }
  if (total == TextStart(data, total)) {
    text.lines = LineSpans();  // an empty text has no lines
    return text;
  }
  ScanLines(data, splitTo, total, true, sink);
  EndLines(text, sink);
  return text;
}

}  // namespace

TextLines SplitIntoLines(FileBytes bytes) {
  TextLines text{std::move(bytes), {}};
  const auto* data = reinterpret_cast<const unsigned char*>(text.bytes.data());
  const std::size_t size = text.bytes.size();
  const std::size_t start = TextStart(data, size);
  if (size == start) {
    return text;  // an empty text has no lines
  }
  text.lines.Reserve(LineRoom(size));
  SpanSink sink{text.lines, start};
  ScanLines(data, start, size, true, sink);
  EndLines(text, sink);
  return text;
}

TextLines ReadTextLines(ReadableFile& file) {
  const auto size = static_cast<std::size_t>(file.Identity().size);
  if (size < kReadAsideFrom) {
    return SplitIntoLines(file.ReadAll());
  }
  return ReadAside(file, size);
}

}  // namespace vyx
