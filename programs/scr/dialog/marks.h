#pragma once
#include <cstdint>
#include <optional>

namespace glyph::dialog {

// The two pictures of a check or option mark.
enum class Mark { kOff = 0, kOn = 1 };

// The mark a switch value shows: off for 0, on for 1. Any other value (a
// settings file may hold one) has no mark, and the mark stays as it was.
std::optional<Mark> MarkForValue(std::int16_t value);

// A kind switch flips the lowest bit: 0 and 1 alternate, and so do 2 and 3,
// which both leave the kind off.
std::int16_t ToggledKind(std::int16_t value);

// The marks of the two showing-order options for a showing mode: the chosen
// one on, the other off. Nothing for a mode other than 0 or 1: both marks
// then stay empty until the user chooses.
struct OrderMarks {
  Mark sequential;
  Mark random;
};
std::optional<OrderMarks> OrderMarksFor(std::int16_t changeMode);

}  // namespace glyph::dialog
