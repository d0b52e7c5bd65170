/*
 * Keeps the next deadline of a repeating timer; it reads no clock, so callers pass the time in.
 */
#include "x11/show/show_timer.h"

namespace glyph::x11 {

void ShowTimer::Start(ShowClock::time_point now, int intervalMs) {
  if (intervalMs == 0) {
    running_ = false;
    return;
  }
  interval_ = std::chrono::milliseconds(intervalMs < kShortestMs ? kShortestMs : intervalMs);
  next_ = now + interval_;
  running_ = true;
}

void ShowTimer::TickAt(ShowClock::time_point when) {
  if (running_ && when < next_) next_ = when;
}

void ShowTimer::Ticked(ShowClock::time_point now) {
  // With 100 ms ticks and one due at 1000, handling it at 1030 gives 1100, at 1250 gives 1350.
  next_ += interval_;
  if (next_ <= now) next_ = now + interval_;
}

std::optional<ShowClock::time_point> ShowTimer::Next() const {
  if (!running_) return std::nullopt;
  return next_;
}

}  // namespace glyph::x11
