#include <cmath>
#include <cstddef>

#include "catalog/catalogue.h"
#include "catalog/free_positions.h"

namespace glyph {
namespace {

// Writes ShowOrder(place) = position; a place the list lacks is skipped.
void WriteOrder(std::span<std::int16_t> order, std::size_t place, std::size_t position) {
  if (place >= 1 && place <= order.size()) {
    order[place - 1] = static_cast<std::int16_t>(position);
  }
}

// The rank k = floor(r x remaining) + 1 of a draw, kept within 1..remaining
// even for a draw outside [0, 1).
std::size_t RankOf(double r, std::size_t remaining) {
  if (!(r > 0.0)) return 1;
  const double scaled = std::floor(r * static_cast<double>(remaining));
  if (scaled >= static_cast<double>(remaining)) return remaining;
  return static_cast<std::size_t>(scaled) + 1;
}

void BuildSequentialOrder(std::span<std::int16_t> order, std::size_t count) {
  for (std::size_t i = 1; i <= count; ++i) WriteOrder(order, i, i);
}

// Each draw picks uniformly among the positions not placed yet. The clock
// is mixed into the generator before every draw.
void BuildRandomOrder(std::span<std::int16_t> order, RandomSource& random, std::size_t count) {
  FreePositions free(count);
  for (std::size_t placed = 1; free.Remaining() > 0; ++placed) {
    random.Reseed();
    const std::size_t k = RankOf(random.Draw(), free.Remaining());
    WriteOrder(order, placed, free.TakeKth(k));
  }
}

}  // namespace

void FillShowOrder(std::span<std::int16_t> order, int count, std::int16_t changeMode,
                   RandomSource& random) {
  if (count <= 0) return;
  const auto n = static_cast<std::size_t>(count);
  if (changeMode == 0) {
    BuildSequentialOrder(order, n);
  } else {
    BuildRandomOrder(order, random, n);
  }
}

}  // namespace glyph
