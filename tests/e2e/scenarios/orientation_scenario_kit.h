#pragma once
// The photos stored with each EXIF orientation (made at build time by
// make-orientation-pictures.sh): the same 80 x 40 stored pixels, white with
// a black 20 x 20 block in the stored top-left corner, so that the shown
// size and the corner the block shows in tell how a photo was turned.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"

namespace glyph::e2e::orientation_kit {

enum class Corner { kTopLeft, kTopRight, kBottomRight, kBottomLeft };

struct Orientation {
  int tag;        // the EXIF value, 1 to 8
  Corner block;   // where the block shows when the photo stands upright
  bool onItsSide;  // shown 40 x 80
};

inline constexpr Orientation kOrientations[] = {
    {1, Corner::kTopLeft, false},    {2, Corner::kTopRight, false},
    {3, Corner::kBottomRight, false}, {4, Corner::kBottomLeft, false},
    {5, Corner::kTopLeft, true},     {6, Corner::kTopRight, true},
    {7, Corner::kBottomRight, true},  {8, Corner::kBottomLeft, true},
};

inline std::string OrientationName(const ::testing::TestParamInfo<Orientation>& info) {
  return "Orientation" + std::to_string(info.param.tag);
}

// Copies the photo of the orientation into the folder; its full path.
inline std::u16string CopyOrientationPhoto(const Orientation& orientation,
                                           const std::u16string& folder) {
  const std::u16string name = u"orientation-" + FromUtf8(std::to_string(orientation.tag)) + u".jpg";
  const std::u16string to = folder + u"\\" + name;
  EXPECT_TRUE(CopyFileTo(RigEnvironment().picturesDir + u"\\" + name, to));
  return to;
}

inline bool IsDark(std::uint32_t c) { return RedOf(c) + GreenOf(c) + BlueOf(c) < 3 * 64; }
inline bool IsLight(std::uint32_t c) { return RedOf(c) + GreenOf(c) + BlueOf(c) > 3 * 192; }

// Whether the picture shows the block in that corner only: a point a tenth
// in from each corner is dark in the block's corner and light in the others.
inline bool ShowsBlockIn(const Pixels& shown, Corner block) {
  if (shown.Empty()) return false;
  const int left = shown.width / 10, right = shown.width - 1 - shown.width / 10;
  const int top = shown.height / 10, bottom = shown.height - 1 - shown.height / 10;
  const std::uint32_t corners[] = {shown.At(left, top), shown.At(right, top),
                                   shown.At(right, bottom), shown.At(left, bottom)};
  for (int i = 0; i < 4; ++i) {
    const bool isBlock = static_cast<int>(block) == i;
    if (isBlock ? !IsDark(corners[i]) : !IsLight(corners[i])) return false;
  }
  return true;
}

}  // namespace glyph::e2e::orientation_kit
