#include "PreparedFiles.h"

#include "FloatingPoint.h"

namespace vyx {

PreparedFiles::PreparedFiles(std::size_t count, unsigned workers, Prepare prepare)
    : count_(count), prepare_(std::move(prepare)), ready_(count) {
  if (workers <= 1) {
    return;
  }
  for (unsigned worker = 0; worker < workers; ++worker) {
    threads_.emplace_back([this] { Work(); });
  }
}

PreparedFiles::~PreparedFiles() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

PreparedFile PreparedFiles::Take(std::size_t index) {
  if (threads_.empty()) {
    return prepare_(index);
  }
  std::unique_lock lock(mutex_);
  taken_ = index;
  changed_.notify_all();
  changed_.wait(lock, [&] { return ready_[index].has_value(); });
  PreparedFile file = std::move(*ready_[index]);
  ready_[index].reset();
  return file;
}

void PreparedFiles::Work() {
  // Each thread has its own floating-point environment.
  SetFloatingPointEnvironment();
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stopping_ || next_ >= count_ || next_ < taken_ + kAhead; });
    if (stopping_ || next_ >= count_) {
      return;
    }
    const std::size_t index = next_++;
    lock.unlock();
    PreparedFile file = prepare_(index);
    lock.lock();
    ready_[index] = std::move(file);
    changed_.notify_all();
  }
}

}  // namespace vyx
