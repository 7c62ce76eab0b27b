#include "InterruptsLinux.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace vyx::linux_files {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// Fixed slots of plain characters, because a signal handler may only read memory and call unlink.
constexpr int kTemporarySlots = 8;
struct TemporarySlot {
  std::atomic<bool> claimed{false};  // taken by a save
  std::atomic<bool> ready{false};    // path holds a whole name that the handler may remove
  char path[PATH_MAX];
};
TemporarySlot temporarySlots[kTemporarySlots];

// How many InterruptsHeld exist, and whether the program is being ended: once it is, no hold
// may begin. One word, so that the handler and the holds decide on it without a lock.
constexpr unsigned kEnding = 1u << 31;
std::atomic<unsigned> holds{0};
// The first signal that arrived while holds were open; 0 for none.
std::atomic<int> heldSignal{0};

static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler may only use atomics that need no lock");

// Removes the temporary files and ends the program by the signal's default action, so that it
// ends as the signal would have ended it. Safe in a signal handler.
[[noreturn]] void EndBy(int signal) {
  for (TemporarySlot& slot : temporarySlots) {
    if (slot.ready.load()) {
      ::unlink(slot.path);
    }
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // not reached: the default action of these signals ends the program
}

// Ends the program unless holds are open (then their end does) or it is being ended already.
void EndUnlessHeld(int signal) {
  unsigned now = holds.load();
  while (now == 0) {
    if (holds.compare_exchange_weak(now, kEnding)) {
      EndBy(signal);
    }
  }
}

void OnInterrupt(int signal) {
  const int savedErrno = errno;
  int none = 0;
  heldSignal.compare_exchange_strong(none, signal);
  // Stored before holds is read: a hold that ends meanwhile sees the signal, or this sees it end.
  EndUnlessHeld(heldSignal.load());
  errno = savedErrno;
}

// Only signals at their default action: an ignored signal stays ignored, and a handler of the
// program's own stays its own.
void TakeOverDefaultActions() {
  for (const int signal : kInterrupts) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int other : kInterrupts) {
      sigaddset(&action.sa_mask, other);
    }
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

void TemporaryName::Remember(const std::filesystem::path& path) {
  Forget();
  path_ = path;
  const std::string& text = path_.native();
  if (text.size() >= PATH_MAX) {
    return;
  }
  for (int index = 0; index < kTemporarySlots; ++index) {
    TemporarySlot& slot = temporarySlots[index];
    bool free = false;
    if (slot.claimed.compare_exchange_strong(free, true)) {
      std::memcpy(slot.path, text.c_str(), text.size() + 1);
      slot.ready.store(true);
      slot_ = index;
      return;
    }
  }
}

void TemporaryName::Remove() {
  if (!path_.empty()) {
    ::unlink(path_.c_str());
  }
  Forget();
}

void TemporaryName::Forget() {
  if (slot_ >= 0) {
    temporarySlots[slot_].ready.store(false);
    temporarySlots[slot_].claimed.store(false);
    slot_ = -1;
  }
  path_.clear();
}

InterruptsHeld::InterruptsHeld() {
  static std::once_flag handlers;
  std::call_once(handlers, TakeOverDefaultActions);
  unsigned now = holds.load();
  for (;;) {
    if ((now & kEnding) != 0) {
      // A signal is ending the program on another thread: nothing may be begun now.
      for (;;) {
        ::pause();
      }
    }
    if (holds.compare_exchange_weak(now, now + 1)) {
      return;
    }
  }
}

InterruptsHeld::~InterruptsHeld() {
  if (holds.fetch_sub(1) == 1) {
    if (const int signal = heldSignal.load(); signal != 0) {
      EndUnlessHeld(signal);
    }
  }
}

void HandleInterrupts() {
  TakeOverDefaultActions();
}

}  // namespace vyx::linux_files
