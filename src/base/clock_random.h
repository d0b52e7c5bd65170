#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "base/random.h"

namespace glyph {

// xoshiro256** whose running state takes in the clock on every Reseed. The
// clock reading is added to the state, not put in its place, so two re-seeds
// within one tick still lead to different draws.
class ClockRandom final : public RandomSource {
 public:
  using Clock = std::function<std::uint64_t()>;

  // Seeded from the wall clock, the steady clock and the object's address;
  // Reseed reads the steady clock.
  ClockRandom();
  // With a clock of the caller's (a frozen clock shows the same-tick case).
  explicit ClockRandom(Clock clock);

  void Reseed() override;
  // 53 random bits scaled to [0, 1).
  double Draw() override;

  // The steady clock's tick count.
  static std::uint64_t SteadyTicks();

 private:
  std::uint64_t NextBits();

  Clock clock_;
  std::array<std::uint64_t, 4> state_{};
};

}  // namespace glyph
