#include <cmath>
#include <cstddef>

#include "catalog/catalog.h"
#include "catalog/free_positions.h"

namespace glyph {
namespace {

// Writes ShowOrder(place) = position; a place the list lacks is skipped.
void WriteOrder(SaverState& state, std::size_t place, std::size_t position) {
  if (place >= 1 && place <= state.showOrder.size()) {
    state.showOrder[place - 1] = static_cast<std::int16_t>(position);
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

void BuildSequentialOrder(SaverState& state, std::size_t count) {
  for (std::size_t i = 1; i <= count; ++i) WriteOrder(state, i, i);
}

// Each draw picks uniformly among the positions not placed yet. The clock
// is mixed into the generator before every draw.
void BuildRandomOrder(SaverState& state, RandomSource& random, std::size_t count) {
  FreePositions free(count);
  for (std::size_t placed = 1; free.Remaining() > 0; ++placed) {
    random.Reseed();
    const std::size_t k = RankOf(random.Draw(), free.Remaining());
    WriteOrder(state, placed, free.TakeKth(k));
  }
}

}  // namespace

void BuildShowOrder(SaverState& state, RandomSource& random) {
  if (state.pictureCount <= 0) return;
  const auto count = static_cast<std::size_t>(state.pictureCount);
  if (state.changeMode == 0) {
    BuildSequentialOrder(state, count);
  } else {
    BuildRandomOrder(state, random, count);
  }
}

}  // namespace glyph
