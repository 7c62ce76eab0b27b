#include "EditorDocumentFill.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

#include "EditorCalls.h"

// The component's loader interface, declared as its own headers declare it, which do not come
// with the component's library here. Outside any namespace, as there: the compiler must not take
// it for a class of this file alone, which nothing could implement. Its calls are made on the
// filling thread only, Release excepted.
class ILoader {
 public:
  virtual int Release() = 0;
  // Returns 0, or a failure such as 2 (SC_STATUS_BADALLOC).
  virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
  virtual void* ConvertToDocument() = 0;
};

namespace vyx {
namespace {

// Pieces waiting for the filling thread; with more the reading would only run further ahead.
constexpr std::size_t kMostWaiting = 4;
// How long the window's thread waits between tellings that it is waiting.
constexpr std::chrono::milliseconds kWaitStep{20};

}  // namespace

struct EditorFillQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> pieces;
  bool allHandedOver = false;
  bool stop = false;
  bool busy = false;
  bool failed = false;
  ILoader* loader = nullptr;
  std::thread filler;

  void Fill() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return stop || !pieces.empty() || allHandedOver; });
      if (stop || pieces.empty()) {
        return;
      }
      std::string piece = std::move(pieces.front());
      pieces.pop_front();
      busy = true;
      lock.unlock();
      const int status =
          failed ? 0 : loader->AddData(piece.data(), static_cast<std::ptrdiff_t>(piece.size()));
      piece = std::string();
      lock.lock();
      busy = false;
      failed = failed || status != 0;
      changed.notify_all();
    }
  }

  // Waits until done() holds, telling waiting at each step.
  template <typename Done>
  void WaitUntil(std::unique_lock<std::mutex>& lock, Done done,
                 const EditorDocumentFill::Waiting& waiting) {
    while (!changed.wait_for(lock, kWaitStep, done)) {
      if (waiting) {
        lock.unlock();
        waiting();
        lock.lock();
      }
    }
  }
};

EditorDocumentFill::EditorDocumentFill(const EditorCalls& editor, std::size_t room)
    : editor_(editor), queue_(std::make_shared<EditorFillQueue>()) {
  queue_->loader = static_cast<ILoader*>(editor_.CreateLoader(room));
  if (queue_->loader == nullptr) {
    throw std::bad_alloc();
  }
  try {
    queue_->filler = std::thread([queue = queue_] { queue->Fill(); });
  } catch (...) {
    queue_->loader->Release();
    throw;
  }
}

EditorDocumentFill::~EditorDocumentFill() {
  {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->stop = true;
  }
  queue_->changed.notify_all();
  if (queue_->filler.joinable()) {
    queue_->filler.join();
  }
  if (queue_->loader != nullptr) {
    queue_->loader->Release();
  }
}

void EditorDocumentFill::Add(std::string text, const Waiting& waiting) {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->WaitUntil(
      lock, [this] { return queue_->pieces.size() < kMostWaiting; }, waiting);
  queue_->pieces.push_back(std::move(text));
  queue_->changed.notify_all();
}

void* EditorDocumentFill::Finish(const Waiting& waiting) {
  {
    std::unique_lock<std::mutex> lock(queue_->mutex);
    queue_->allHandedOver = true;
    queue_->changed.notify_all();
    queue_->WaitUntil(
        lock, [this] { return queue_->pieces.empty() && !queue_->busy; }, waiting);
  }
  queue_->filler.join();
  if (queue_->failed) {
    throw std::bad_alloc();
  }
  // The loader's reference becomes the document's.
  void* document = queue_->loader->ConvertToDocument();
  queue_->loader = nullptr;
  return document;
}

}  // namespace vyx
