#include "EditorDocumentFill.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "ComponentLoader.h"

namespace vyx {
namespace {

// Pieces waiting for the filling thread; with more the reading would only run further ahead.
constexpr std::size_t kMostWaiting = 4;
// How long the window's thread waits between tellings that it is waiting.
constexpr std::chrono::milliseconds kWaitStep{20};

}  // namespace

struct EditorFillQueue {
  // All below is guarded by mutex, but for the loader, which only the filling thread touches
  // until it has been joined.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> pieces;
  std::vector<std::string> spares;  // emptied pieces, kept for their room
  bool allHandedOver = false;
  bool stop = false;
  bool busy = true;  // making the loader or adding a piece
  bool failed = false;
  ILoader* loader = nullptr;
  std::thread filler;

  // The loader is made here as well: making it zero-fills buffers the size of the text and of its
  // styles, 2 GB for a 1 GB file, in one call that would hold up the window. The editor that
  // makes it is never shown, and while a load runs the window's thread handles no input and runs
  // no event loop (it only repaints the window, which that editor is no part of), so that nothing
  // reaches it meanwhile; and making a loader is the component's own work on a document of its
  // own, without a call into Qt.
  void Fill(const EditorCalls& maker, std::size_t room) {
    ILoader* made = nullptr;
    try {
      made = static_cast<ILoader*>(maker.CreateLoader(room));
    } catch (...) {
      // The component lets a failed allocation through; it fails the fill like one in AddData.
    }
    loader = made;
    std::unique_lock<std::mutex> lock(mutex);
    failed = made == nullptr;
    busy = false;
    changed.notify_all();
    while (true) {
      changed.wait(lock, [this] { return stop || !pieces.empty() || allHandedOver; });
      if (stop || pieces.empty()) {
        return;
      }
      std::string piece = std::move(pieces.front());
      pieces.pop_front();
      busy = true;
      const bool skip = failed;
      lock.unlock();
      const int status =
          skip ? 0 : made->AddData(piece.data(), static_cast<std::ptrdiff_t>(piece.size()));
      piece.clear();
      lock.lock();
      if (spares.size() <= kMostWaiting) {
        spares.push_back(std::move(piece));
      }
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

EditorDocumentFill::EditorDocumentFill(const EditorCalls& maker, std::size_t room)
    : queue_(std::make_unique<EditorFillQueue>()) {
  queue_->filler = std::thread([queue = queue_.get(), maker, room] { queue->Fill(maker, room); });
}

EditorDocumentFill::~EditorDocumentFill() {
  Stop();
  if (queue_->loader != nullptr) {
    queue_->loader->Release();
  }
}

void EditorDocumentFill::Stop() {
  {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->stop = true;
  }
  queue_->changed.notify_all();
  if (queue_->filler.joinable()) {
    queue_->filler.join();
  }
}

std::string EditorDocumentFill::SpareText() {
  const std::lock_guard<std::mutex> lock(queue_->mutex);
  if (queue_->spares.empty()) {
    return {};
  }
  std::string spare = std::move(queue_->spares.back());
  queue_->spares.pop_back();
  return spare;
}

void EditorDocumentFill::Add(std::string text, const Waiting& waiting) {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->WaitUntil(
      lock, [this] { return queue_->pieces.size() < kMostWaiting; }, waiting);
  queue_->pieces.push_back(std::move(text));
  queue_->changed.notify_all();
}

void* EditorDocumentFill::Finish(const Waiting& waiting) {
  bool failed;
  {
    std::unique_lock<std::mutex> lock(queue_->mutex);
    queue_->allHandedOver = true;
    queue_->changed.notify_all();
    queue_->WaitUntil(
        lock, [this] { return queue_->pieces.empty() && !queue_->busy; }, waiting);
    failed = queue_->failed;
  }
  Stop();
  if (failed) {
    throw std::bad_alloc();
  }
  // The loader's reference becomes the document's.
  void* document = queue_->loader->ConvertToDocument();
  queue_->loader = nullptr;
  return document;
}

}  // namespace vyx
