/*
 * Checks that a colour's grey is the average of its three bytes rounded to the nearest whole
 * number, with a failed read counted as black.
 */
#include "art/pixel_grey.h"

#include <gtest/gtest.h>

#include "base/colour.h"

namespace glyph {
namespace {

struct GreyCase {
  const char* name;
  // Signed, so that -1 can stand for a failed read; its low three bytes are all 0xFF, so averaging
  // them would give 255 instead of the expected 0.
  std::int32_t colour;
  std::int32_t grey;
};

TEST(PixelGrey, RoundedAverageOfTheThreeBytes) {
  const GreyCase cases[] = {
      {"white", 0x00FFFFFF, 255},
      {"black", 0x00000000, 0},
      {"failed read", -1, 0},
      {"red 1", static_cast<std::int32_t>(MakeColour(1, 0, 0)), 0},
      {"red 2", static_cast<std::int32_t>(MakeColour(2, 0, 0)), 1},
      {"all three 3", static_cast<std::int32_t>(MakeColour(3, 3, 3)), 3},
      {"blue 2 rounds up like red 2", static_cast<std::int32_t>(MakeColour(0, 0, 2)), 1},
      {"bytes kept apart", static_cast<std::int32_t>(MakeColour(255, 0, 0)), 85},
      {"mixed", static_cast<std::int32_t>(MakeColour(10, 20, 31)), 20},
  };
  for (const GreyCase& c : cases) EXPECT_EQ(PixelGrey(c.colour), c.grey) << c.name;
}

}  // namespace
}  // namespace glyph
