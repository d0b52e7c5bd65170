#pragma once
#include <cstdint>

namespace glyph {

// The grey level (0 black .. 255 white) of a colour 0x00BBGGRR: the rounded
// average of its three bytes. The value a failed pixel read gives (-1, all
// bits set) has grey 0. Remainders and quotients truncate toward zero, so
// for -1 red is 1 and green and blue are 0.
std::int32_t PixelGrey(std::int32_t colour);

// The grey of three colour bytes that add up to sum (0..765): their average,
// rounded to the nearest. PixelGrey and the conversion's per-sum table both
// use it, so the rule stands in one place.
constexpr std::int32_t GreyOfByteSum(std::int32_t sum) {
  // A sum of integers is never halfway between multiples of 3, so adding 1
  // before the truncating division rounds to the nearest.
  return (sum + 1) / 3;
}

}  // namespace glyph
