#include "WritingThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vyx {

struct WritingQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::string_view piece;
  bool pieceWaiting = false;
  bool stop = false;
  std::exception_ptr failure;
  std::thread writer;

  void WriteAll(ReplacementFile& file) {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return stop || pieceWaiting; });
      if (stop) {
        return;
      }
      const std::string_view bytes = piece;
      lock.unlock();
      std::exception_ptr failed;
      try {
        file.Write(bytes);
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      pieceWaiting = false;
      failure = failed;
      changed.notify_all();
      if (failed) {
        return;
      }
    }
  }

  // Waits until no piece is waiting or being written, then throws the failure if there was one.
  void WaitForLast(std::unique_lock<std::mutex>& lock) {
    changed.wait(lock, [this] { return !pieceWaiting; });
    if (failure) {
      std::rethrow_exception(failure);
    }
  }
};

WritingThread::WritingThread(ReplacementFile& file) : queue_(std::make_unique<WritingQueue>()) {
  queue_->writer = std::thread([queue = queue_.get(), &file] { queue->WriteAll(file); });
}

WritingThread::~WritingThread() {
  {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->stop = true;
  }
  queue_->changed.notify_all();
  queue_->writer.join();
}

void WritingThread::Write(std::string_view bytes) {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->WaitForLast(lock);
  if (bytes.empty()) {
    return;
  }
  queue_->piece = bytes;
  queue_->pieceWaiting = true;
  queue_->changed.notify_all();
}

void WritingThread::Finish() {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->WaitForLast(lock);
}

}  // namespace vyx
