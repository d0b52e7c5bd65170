#pragma once
#include <chrono>
#include <optional>

namespace glyph::x11 {

using ShowClock = std::chrono::steady_clock;

// A repeating timer as the Windows program's timers run: an interval below
// 10 ms ticks every 10 ms (the system's shortest timer), an interval of 0
// never ticks, and a tick that comes late is not made up for: the next one
// is an interval after it.
class ShowTimer {
 public:
  static constexpr int kShortestMs = 10;

  void Start(ShowClock::time_point now, int intervalMs);
  void Stop() { running_ = false; }
  // Ticks once at `when` (sooner than its interval), then as before.
  void TickAt(ShowClock::time_point when);

  bool Due(ShowClock::time_point now) const { return running_ && now >= next_; }
  // Called when a due tick is handled: schedules the next one.
  void Ticked(ShowClock::time_point now);
  std::optional<ShowClock::time_point> Next() const;
  bool Running() const { return running_; }

 private:
  bool running_ = false;
  ShowClock::duration interval_{};
  ShowClock::time_point next_{};
};

}  // namespace glyph::x11
