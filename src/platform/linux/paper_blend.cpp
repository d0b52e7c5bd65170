/*
 * Blends rows of decoded colours over one opaque paper colour, or just packs opaque ones, giving
 * 0x00RRGGBB pixels. Straight colours are weighted by their alpha here, while premultiplied ones
 * only gain the paper's share, 255 - alpha. No state is kept and each pixel is worked out by
 * itself, in integers.
 */
#include "platform/linux/paper_blend.h"

#include <algorithm>

namespace glyph::linux_host {
namespace {

// x / 255 rounded, for x up to 255 * 255 * 2.
constexpr std::uint32_t DivideBy255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

constexpr std::uint32_t Channel(Pixel p, int shift) { return p >> shift & 0xFF; }

}  // namespace

void StraightRgbaOverPaper(const std::uint8_t* rgba, int count, Pixel paper, Pixel* out) {
  const std::uint32_t paperRed = Channel(paper, 16), paperGreen = Channel(paper, 8),
                      paperBlue = Channel(paper, 0);
  for (int x = 0; x < count; ++x, rgba += 4) {
    // The two weights add up to 255, so no channel can pass 255 and no clamp is needed. Colour 200
    // at alpha 128 over paper 255 gives (25600 + 32385) / 255, rounded to 227.
    const std::uint32_t a = rgba[3], rest = 255 - a;
    out[x] = DivideBy255(rgba[0] * a + paperRed * rest) << 16 |
             DivideBy255(rgba[1] * a + paperGreen * rest) << 8 |
             DivideBy255(rgba[2] * a + paperBlue * rest);
  }
}

void PremultipliedRgbaOverPaper(const std::uint8_t* rgba, int count, Pixel paper, Pixel* out) {
  const std::uint32_t paperRed = Channel(paper, 16), paperGreen = Channel(paper, 8),
                      paperBlue = Channel(paper, 0);
  for (int x = 0; x < count; ++x, rgba += 4) {
    const std::uint32_t rest = 255 - rgba[3];
    // A colour above its alpha (a file that is not truly premultiplied)
    // is held at white rather than carried into the next channel.
    auto blend = [rest](std::uint32_t c, std::uint32_t p) {
      const std::uint32_t v = c + DivideBy255(p * rest);
      return v > 255 ? 255u : v;
    };
    // The pixel's bytes are all read before out[x] is stored, which the blend in place depends on.
    out[x] = blend(rgba[0], paperRed) << 16 | blend(rgba[1], paperGreen) << 8 |
             blend(rgba[2], paperBlue);
  }
}

void AlphaPlaneOverPaper(Pixel* pixels, const std::uint8_t* alpha, int count, bool premultiplied,
                         Pixel paper) {
  for (int x = 0; x < count; ++x) {
    const std::uint32_t a = alpha[x], rest = 255 - a;
    Pixel out = 0;
    // The shift must be signed: the loop ends when it reaches -8, after red, green and blue.
    for (int shift = 16; shift >= 0; shift -= 8) {
      const std::uint32_t c = Channel(pixels[x], shift), p = Channel(paper, shift);
      const std::uint32_t v =
          premultiplied ? std::min(255u, c + DivideBy255(p * rest)) : DivideBy255(c * a + p * rest);
      out |= v << shift;
    }
    pixels[x] = out;
  }
}

void RgbToPixels(const std::uint8_t* rgb, int count, Pixel* out) {
  for (int x = 0; x < count; ++x, rgb += 3) {
    out[x] = static_cast<Pixel>(rgb[0]) << 16 | static_cast<Pixel>(rgb[1]) << 8 | rgb[2];
  }
}

}  // namespace glyph::linux_host
