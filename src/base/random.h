#pragma once

namespace glyph {

// A pseudo-random generator seeded from the clock.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Mixes the clock into the running state. Two re-seeds within one clock
  // tick still give different draws, because the state is not restarted.
  virtual void Reseed() = 0;
  // A value r with 0 <= r < 1.
  virtual double Draw() = 0;
};

}  // namespace glyph
