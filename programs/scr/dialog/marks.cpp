/*
 * Maps stored 16-bit switch and mode values to marks, leaving values without a mark to the caller.
 */
#include "scr/dialog/marks.h"

namespace glyph::dialog {

std::optional<Mark> MarkForValue(std::int16_t value) {
  if (value == 0) return Mark::kOff;
  if (value == 1) return Mark::kOn;
  return std::nullopt;
}

// Only bit 0 changes, so 2 becomes 3 and never 1.
std::int16_t ToggledKind(std::int16_t value) { return static_cast<std::int16_t>(value ^ 1); }

std::optional<OrderMarks> OrderMarksFor(std::int16_t changeMode) {
  if (changeMode == 0) return OrderMarks{Mark::kOn, Mark::kOff};
  if (changeMode == 1) return OrderMarks{Mark::kOff, Mark::kOn};
  return std::nullopt;
}

}  // namespace glyph::dialog
