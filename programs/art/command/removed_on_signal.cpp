#include "art/command/removed_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace glyph::art {
namespace {

// A signal handler may only read what is complete: a slot is written while
// "claimed" and read by the handler only once "held". Lock-free atomics are
// safe to use from a handler.
enum SlotState : int { kFree, kClaimed, kHeld };
struct Slot {
  std::atomic<int> state{kFree};
  char path[4096];
};
// One per output being written at once (one per thread) and standard input.
constexpr int kSlots = 64;
Slot slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveHeldAndEnd(int signal) {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == kHeld) ::unlink(slot.path);
  }
  // The handler was installed to run once; the signal again takes its
  // default action, which ends the program.
  ::raise(signal);
}

}  // namespace

void RemoveTemporariesOnEndingSignals() {
  for (int signal : kEndingSignals) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveHeldAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

void RemovedOnSignal::Hold(const std::string& path) {
  Release();
  if (path.empty() || path.size() >= sizeof slots[0].path) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kClaimed, std::memory_order_acquire)) {
      continue;
    }
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kHeld, std::memory_order_release);
    slot_ = i;
    return;
  }
}

void RemovedOnSignal::Release() {
  if (slot_ < 0) return;
  slots[slot_].state.store(kFree, std::memory_order_release);
  slot_ = -1;
}

}  // namespace glyph::art
