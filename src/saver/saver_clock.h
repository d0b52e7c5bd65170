#pragma once
#include <chrono>
#include <optional>

namespace glyph {

// The saver's time: a steady clock, so that a change of the wall clock
// neither stalls nor rushes the fading.
using SaverClock = std::chrono::steady_clock;
using SaverTime = SaverClock::time_point;
using SaverDelay = std::chrono::milliseconds;

// Returned when nothing will ever be due without outside input.
inline constexpr SaverDelay kNeverDue = SaverDelay::max();

// The next deadline of a periodic step that has just run at `now` and was
// due at `due`: one interval later, or as many as it takes to lie after
// now. A step that came late runs once, not once per missed interval, and
// keeps its phase, as a system's repeating timer does.
inline SaverTime NextPeriodicDeadline(SaverTime due, SaverDelay interval, SaverTime now) {
  if (interval <= SaverDelay::zero()) return now;
  SaverTime next = due + interval;
  if (next <= now) {
    const auto missed = (now - next) / interval + 1;
    next += missed * interval;
  }
  return next;
}

// The delay from now until the earlier of two optional deadlines; zero when
// one is due already, kNeverDue when there is none.
inline SaverDelay DelayUntil(std::optional<SaverTime> a, std::optional<SaverTime> b,
                             SaverTime now) {
  std::optional<SaverTime> first = a;
  if (b && (!first || *b < *first)) first = b;
  if (!first) return kNeverDue;
  if (*first <= now) return SaverDelay::zero();
  return std::chrono::ceil<SaverDelay>(*first - now);
}

}  // namespace glyph
