/*
 * Translates 0x00RRGGBB pixels into the values a visual expects. The constructor settles the route
 * from the visual's masks: unchanged, channel by channel, or by grey level when there are no
 * usable masks. On the grey route UseGreys has to run before Convert, or pixels come out only
 * black or white.
 */
#include "platform/x11/pixel_format.h"

#include <bit>
#include <cstdlib>

namespace glyph::x11 {
namespace {

unsigned long Place(std::uint32_t value8, const ChannelLayout& channel) {
  // The top bits of the 8-bit value, or the value widened by repeating its
  // bits for channels of more than 8 bits.
  unsigned long value = 0;
  if (channel.bits <= 8) {
    value = value8 >> (8 - channel.bits);
  } else {
    int filled = 0;
    while (filled < channel.bits) {
      const int take = channel.bits - filled < 8 ? channel.bits - filled : 8;
      // For 10 bits, 0xFF becomes 0x3FC | 3 = 1023, so full intensity stays full.
      value = value << take | (value8 >> (8 - take));
      filled += take;
    }
  }
  return value << channel.shift;
}

}  // namespace

ChannelLayout ChannelLayout::FromMask(unsigned long mask) {
  if (mask == 0) return {};
  // The mask's bits must be adjacent: 0xF800 gives shift 11 and 5 bits.
  return {std::countr_zero(mask), std::popcount(mask)};
}

PixelFormat::PixelFormat(const Visual* visual, unsigned long blackPixel, unsigned long whitePixel)
    : black_(blackPixel), white_(whitePixel) {
  const bool trueColour = visual && (visual->c_class == TrueColor || visual->c_class == DirectColor);
  if (trueColour && visual->red_mask && visual->green_mask && visual->blue_mask) {
    red_ = ChannelLayout::FromMask(visual->red_mask);
    green_ = ChannelLayout::FromMask(visual->green_mask);
    blue_ = ChannelLayout::FromMask(visual->blue_mask);
    masked_ = true;
    ours_ = visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
  }
}

void PixelFormat::UseGreys(const std::vector<Grey>& greys) {
  greys_.clear();
  if (greys.empty()) return;
  greys_.resize(256);
  // The search is done once per level here, so that Convert needs one lookup per pixel. On a tie
  // the earlier grey wins.
  for (int level = 0; level < 256; ++level) {
    const Grey* nearest = &greys.front();
    for (const Grey& grey : greys) {
      if (std::abs(grey.level - level) < std::abs(nearest->level - level)) nearest = &grey;
    }
    greys_[static_cast<std::size_t>(level)] = nearest->pixel;
  }
}

unsigned long PixelFormat::Convert(Pixel p) const {
  const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
  if (!masked_) {
    // The weights add up to 100, so white gives 25500 and, rounded, index 255, the table's last.
    // Without greys, 12800 splits black from white at level 128.
    const std::uint32_t weighted = r * 30 + g * 59 + b * 11;
    if (!greys_.empty()) return greys_[(weighted + 50) / 100];
    return weighted >= 12800 ? white_ : black_;
  }
  if (ours_) return p & 0xFFFFFF;
  return Place(r, red_) | Place(g, green_) | Place(b, blue_);
}

}  // namespace glyph::x11
