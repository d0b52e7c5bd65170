#pragma once
// Pictures and settings shared by the saver's and the start-up's scenarios.
#include <string>
#include <vector>

#include "driver/driver.h"

namespace glyph::e2e::saver_kit {

// Settings keys as they stand in the file (the driver writes code page 932).
inline constexpr char16_t kFolderKey[] = u"画像のﾌｫﾙﾀﾞ";
inline constexpr char16_t kFadeCountKey[] = u"ﾌｪｰﾄﾞｲﾝｱｳﾄ回数";
inline constexpr char16_t kFadeSpeedKey[] = u"ﾌｪｰﾄﾞｲﾝｱｳﾄ速さ";

inline constexpr char16_t kNoPictureMessage[] = u"画像ﾌｧｲﾙを指定して下さい！";

// A portrait picture (300 x 400) black on one half and white on the other.
// Fitted to a 4:3 screen its overlay leaves strips of art uncovered at both
// sides, and the art's ink lies on the black half's side.
inline Pixels HalfBlackPortrait(bool blackOnTheLeft) {
  Pixels p;
  p.width = 300;
  p.height = 400;
  p.data.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const bool black = (x < p.width / 2) == blackOnTheLeft;
      p.data[static_cast<size_t>(y) * p.width + x] = black ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    }
  }
  return p;
}

// The share of pixels that are not the window colour (white) in a column
// strip of the screen, 0 to 1.
inline double InkShare(int left, int right) {
  const Rect screen = ScreenRect();
  const Pixels strip = CaptureScreen(Rect{left, 0, right, screen.bottom});
  if (strip.Empty()) return -1.0;
  size_t ink = 0;
  for (std::uint32_t c : strip.data) ink += c != Rgb(255, 255, 255);
  return static_cast<double>(ink) / static_cast<double>(strip.data.size());
}

// The screen's strips left and right of a centred 3:4 overlay.
struct Strips {
  double left, right;
};
inline Strips ArtStrips() {
  const Rect screen = ScreenRect();
  const int overlayWidth = screen.Height() * 3 / 4;
  const int side = (screen.Width() - overlayWidth) / 2;
  return {InkShare(0, side - 4), InkShare(screen.right - side + 4, screen.right)};
}

// A folder of the two half-black portraits, left one first.
inline std::u16string TwoPortraitFolder(const ProgramCopy& program) {
  const std::u16string folder = program.Subfolder(u"portraits");
  MakePictureFolder(folder, {{u"a_left.bmp", HalfBlackPortrait(true)},
                             {u"b_right.bmp", HalfBlackPortrait(false)}});
  return folder;
}

}  // namespace glyph::e2e::saver_kit
